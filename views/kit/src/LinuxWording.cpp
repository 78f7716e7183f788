#include <array>
#include <sorvane/views/kit/LinuxWording.h>

namespace sorvane::LinuxWording {
namespace {

constexpr auto replacements = std::to_array<Replacement>({
    {"Reveal in Finder", "Show in File Manager", "context menus and inspectors"},
    {"Show in Finder", "Show in File Manager", "buttons of the screens"},
    {"Quick Look", "Preview", "context menus and buttons"},
    {"Age alone does not make a file safe to remove. App bundles and photo libraries stay protected.",
     "Age alone does not make a file safe to remove. Installed applications, games and photo libraries stay "
     "protected.",
     "Old & Large screen"},
    {"Your Mac is already clean", "Your computer is already clean", "Smart Scan screen"},
    {"Your Mac is already clean.", "Your computer is already clean.", "store: Smart Scan notification"},
    {"Symbolic link. Review the Finder target before deleting.",
     "Symbolic link. Review its target in the file manager before deleting.", "core: delete-risk finding"},
    {"Package bundle. Finder may show this as a single item.",
     "Package bundle. The file manager may show this as a single item.", "core: delete-risk finding"},
    {" will be moved to the macOS Trash and can be restored there.",
     " will be moved to the Trash and can be restored there.", "cleanup confirmation"},
    {"Files remain recoverable in macOS Trash. Review every selected path.",
     "Files remain recoverable in the Trash. Review every selected path.", "cleanup review"},
    {"Everything runs locally on your Mac. File names, hashes, and scan results never leave your device.",
     "Everything runs locally on your computer. File names, hashes, and scan results never leave your "
     "device.",
     "onboarding"},
    {"Sorvane is read-only by default. Cleanup requires review and confirmation, and files move to the "
     "macOS Trash.",
     "Sorvane is read-only by default. Cleanup requires review and confirmation, and files move to the "
     "Trash.",
     "onboarding"},
    {"Mac App Store apps are sandboxed. You stay in control by approving the folders and disks the app may "
     "access.",
     "Sorvane reads only what you allow. You stay in control by approving the folders and disks the app "
     "may access.",
     "onboarding"},
    // The scanner client's errors, worded in Services.
    {"Rust scanner binary was not found. Checked: ", "The scanner helper was not found. Checked: ",
     "services: scanner client"},
    {"Could not start Rust scanner: ", "Could not start the scanner helper: ", "services: scanner client"},
    {"Rust scanner exited with code ", "The scanner helper exited with code ", "services: scanner client"},
    {"Rust scanner finished without a result record.", "The scanner helper finished without a result record.",
     "services: scanner client"},
});

} // namespace

std::span<const Replacement> table() {
    return replacements;
}

std::string_view onLinux(std::string_view designText) {
    for (const auto& replacement : replacements) {
        if (replacement.design == designText) {
            return replacement.linux_;
        }
    }
    return designText;
}

} // namespace sorvane::LinuxWording
