#include <QFileDialog>
#include <sorvane/app/DialogFolderPicker.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {

std::optional<std::string> DialogFolderPicker::chooseFolder(const FolderPanel& panel) {
    QFileDialog dialog{parent_};
    dialog.setObjectName(QStringLiteral("folderPanel"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Approval panels approve a folder that exists; a read-only panel offers no "New Folder".
    dialog.setOption(QFileDialog::ReadOnly, panel.folderCreation == FolderCreation::disallowed);
    dialog.setLabelText(QFileDialog::Accept, qtText(panel.prompt));
    // The panel has no message area of its own: the message is its title.
    dialog.setWindowTitle(panel.message ? qtText(*panel.message) : QStringLiteral("Choose Folder"));
    if (panel.startingFolder) {
        dialog.setDirectory(qtText(*panel.startingFolder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace sorvane
