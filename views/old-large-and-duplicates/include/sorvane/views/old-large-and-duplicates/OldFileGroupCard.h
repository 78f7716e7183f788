#pragma once
// One group of old files on the Old & Large screen: a row with its name, file count, newest
// modification, size and verdict, and, while expanded, every file of the group. The card keeps no
// state: the screen holds which cards are expanded and does what the card asks through its signals.

#include <QWidget>
#include <sorvane/views/old-large-and-duplicates/OldFileGroup.h>

namespace sorvane {

class OldFileGroupCard final : public QWidget {
    Q_OBJECT

public:
    OldFileGroupCard(OldFileGroup group, bool expanded, QWidget* parent = nullptr);

    [[nodiscard]] const OldFileGroup& group() const noexcept { return group_; }

    // The fixed widths of the columns after "Belongs to", shared with the screen's column header.
    static constexpr int filesWidth = 50;
    static constexpr int modifiedWidth = 100;
    static constexpr int sizeWidth = 100;
    static constexpr int verdictWidth = 110;
    static constexpr int actionWidth = 150;
    static constexpr int rowSpacing = 14;

Q_SIGNALS:
    void expansionToggled(const QString& path);
    void reviewFilesRequested(const sorvane::OldFileGroup& group);
    void revealRequested(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QWidget* makeHeader(bool expanded);
    [[nodiscard]] QWidget* makeFiles();
    [[nodiscard]] QWidget* makeFileRow(const FileEntry& file, const std::string& home);
    [[nodiscard]] QWidget* revealButton(const QString& path, const QString& accessibleName);

    OldFileGroup group_;
};

} // namespace sorvane
