#pragma once
// The empty workspace a section shows until its screen is built: the section's header and nothing else.

#include <QWidget>

namespace sorvane {

class WorkspaceHeader;

class PlaceholderScreen final : public QWidget {
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const;

private:
    WorkspaceHeader* header_;
};

} // namespace sorvane
