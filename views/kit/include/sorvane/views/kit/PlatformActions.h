#pragma once
// What the screens do with a file outside Sorvane: show it in the file manager, open it, preview it,
// write a mail. Paths are taken as scans report them (escaped, see `paths::escapedPath`). Main thread.
//
// Opening never runs a program: an executable file, a script or a launcher is shown in the file
// manager instead of being handed to its default handler.

#include <QString>
#include <QUrl>
#include <string>
#include <vector>

namespace sorvane::PlatformActions {

// What is known of a file when the user asks to open it.
struct OpenFacts {
    bool exists = false;
    bool isDirectory = false;
    bool isExecutable = false;      // any execute permission bit (of the link's target)
    bool startsWithShebang = false; // the first two bytes are "#!"
    std::vector<QString> mimeTypes; // its MIME type by content and name, with every parent type

    friend bool operator==(const OpenFacts&, const OpenFacts&) = default;
};

enum class OpenDecision {
    open,              // hand it to the desktop's default handler
    showInFileManager, // it could run: show where it is instead
    nothing,           // it is gone
};

// The "open is safe" rule.
[[nodiscard]] OpenDecision openDecision(const OpenFacts& facts);
// Reads the facts from the disk (permissions, two bytes, the MIME database).
[[nodiscard]] OpenFacts openFacts(const QString& systemPath);

// Selects the item in the desktop's file manager (org.freedesktop.FileManager1 over D-Bus); when no
// file manager answers, opens the folder that holds it, and says so on standard error once.
void showInFileManager(const std::string& reportedPath);
// Opens a file or folder with its default handler, under the rule above.
void openFile(const std::string& reportedPath);
// Opens a web or mail address; a file address goes through `openFile`; any other scheme is refused.
// False when refused or when the desktop could not open it.
bool openURL(const QUrl& url);
// Opens the desktop's mail program on a new message to `address`.
bool openMailLink(const QString& address);
// Shows the file in the shared preview window.
void preview(const std::string& reportedPath);

} // namespace sorvane::PlatformActions
