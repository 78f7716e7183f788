#pragma once
// What may happen to an item between the moment the user saw it and its move to the Trash, as another
// program (or the user in a terminal) could do it. Each change works on `folder`/sub/item.bin, a
// file of six bytes the user saw; the tests of each road run every one of them.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sorvane::testsupport {

struct ItemChange {
    const char* what;
    std::function<void(const std::filesystem::path& folder)> apply;
    bool moves;            // whether the item may still go: unchanged, or a link now (moved as the link)
    const char* untouched; // relative to the folder: still there afterwards, holding "precious"
};

namespace itemchanges {

inline void write(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream{file, std::ios::binary} << content;
}

} // namespace itemchanges

// The item the changes work on, relative to their folder.
inline const std::filesystem::path changedItem = std::filesystem::path{"sub"} / "item.bin";

[[nodiscard]] inline const std::vector<ItemChange>& itemChanges() {
    namespace fs = std::filesystem;
    using itemchanges::write;
    static const std::vector<ItemChange> all{
        {"nothing", [](const fs::path&) {}, true, nullptr},
        {"file replaced by a folder",
         [](const fs::path& folder) {
             fs::remove(folder / changedItem);
             write(folder / changedItem / "precious.txt", "precious");
         },
         false, "sub/item.bin/precious.txt"},
        {"file replaced by another of the same size",
         [](const fs::path& folder) {
             fs::remove(folder / changedItem);
             write(folder / changedItem, "OTHER!");
         },
         false, nullptr},
        {"file rewritten in place, same size",
         [](const fs::path& folder) {
             std::ofstream{folder / changedItem, std::ios::binary | std::ios::in} << "CHANGE";
         },
         false, nullptr},
        {"parent folder replaced by a link to another folder",
         [](const fs::path& folder) {
             write(folder / "victim" / "item.bin", "precious");
             fs::remove_all(folder / "sub");
             fs::create_directory_symlink(folder / "victim", folder / "sub");
         },
         false, "victim/item.bin"},
        // The link itself goes; what it points to stays.
        {"file replaced by a link to another file",
         [](const fs::path& folder) {
             write(folder / "victim" / "other.bin", "precious");
             fs::remove(folder / changedItem);
             fs::create_symlink(folder / "victim" / "other.bin", folder / changedItem);
         },
         true, "victim/other.bin"},
        {"moved away", [](const fs::path& folder) { fs::rename(folder / "sub", folder / "elsewhere"); },
         false, nullptr},
    };
    return all;
}

// Writes the item as the user saw it, in a fresh `folder`.
inline void writeSeenItem(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    itemchanges::write(folder / changedItem, "seen!!");
}

// What the untouched file of a change holds now ("" when it is gone).
[[nodiscard]] inline std::string untouchedContent(const std::filesystem::path& folder,
                                                  const ItemChange& change) {
    std::ifstream in{folder / change.untouched};
    return std::string{std::istreambuf_iterator<char>{in}, {}};
}

} // namespace sorvane::testsupport
