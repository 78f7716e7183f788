#pragma once
// The confirmation before files move to the Trash, as every screen that moves them asks it.

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace sorvane {

// Opens it window-modal over `parent`: `question` as title and text, `details` below, "Cancel" the
// default and the escape, "Move to Trash" calling `onMove`. Both texts are plain (the details may name
// files from the disk). It deletes itself when closed.
QMessageBox* confirmMoveToTrash(QWidget* parent, const QString& question, const QString& details,
                                std::function<void()> onMove);

} // namespace sorvane
