#pragma once
// The preset folder tiles of the Duplicates start state: as many columns of at least 220 pixels as
// the width holds, sharing it; a click on a tile asks for a search of its folder.

#include <QWidget>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <vector>

class QGridLayout;

namespace sorvane {

class DuplicatePresetGrid final : public QWidget {
    Q_OBJECT

public:
    explicit DuplicatePresetGrid(std::vector<DuplicateFinderModel::Preset> presets,
                                 QWidget* parent = nullptr);
    [[nodiscard]] int columns() const noexcept { return columns_; }

Q_SIGNALS:
    void presetChosen(const std::string& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int columns);

    QGridLayout* grid_;
    std::vector<QWidget*> tiles_;
    int columns_ = 0;
};

} // namespace sorvane
