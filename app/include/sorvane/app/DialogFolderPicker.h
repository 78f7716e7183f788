#pragma once
// The desktop's open panel for the store: a modal QFileDialog that picks one existing folder.

#include <QPointer>
#include <QWidget>
#include <sorvane/store/FolderPicker.h>

namespace sorvane {

class DialogFolderPicker final : public FolderPicker {
public:
    // The window the panel is modal to; none until the main window exists.
    void setParentWindow(QWidget* window) { parent_ = window; }

    [[nodiscard]] std::optional<std::string> chooseFolder(const FolderPanel& panel) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace sorvane
