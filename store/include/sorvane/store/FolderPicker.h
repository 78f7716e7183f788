#pragma once
// The open panel through which the user picks one folder. The application supplies the desktop's
// dialog; tests supply a scripted picker.

#include <optional>
#include <string>

namespace sorvane {

// Whether the panel offers to create a new folder.
enum class FolderCreation {
    platformDefault, // the dialog's own behaviour
    disallowed,      // approval panels: the user approves an existing folder, never a new one
};

// One modal panel that chooses exactly one folder (never a file, never several).
struct FolderPanel {
    std::optional<std::string> startingFolder; // absent: the dialog's own choice
    std::optional<std::string> message;        // absent: none shown
    std::string prompt;                        // the accepting button's title
    FolderCreation folderCreation = FolderCreation::platformDefault;

    friend bool operator==(const FolderPanel&, const FolderPanel&) = default;
};

class FolderPicker {
public:
    FolderPicker() = default;
    FolderPicker(const FolderPicker&) = delete;
    FolderPicker& operator=(const FolderPicker&) = delete;
    virtual ~FolderPicker() = default;

    // Runs the panel modally on the GUI thread; the chosen folder's path, or absent when the user
    // cancelled or the panel gave no folder.
    [[nodiscard]] virtual std::optional<std::string> chooseFolder(const FolderPanel& panel) = 0;
};

} // namespace sorvane
