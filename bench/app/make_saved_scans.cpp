// Fills a scan history folder with saved scans, as a user's settings folder looks after many scans:
// make_saved_scans FOLDER [COUNT] [FILES_PER_SCAN]. The history keeps the newest 20 in its index.

#include <cstdio>
#include <cstdlib>
#include <sorvane/core/ScanHistoryStore.h>
#include <string>

namespace {

// Allocated size equals size, so both totals of a scan can come from one sum.
sorvane::TreeNode node(const std::string& path, const std::string& name, sorvane::NodeKind kind,
                       std::uint64_t size) {
    sorvane::TreeNode made;
    made.name = name;
    made.path = path;
    made.kind = kind;
    made.size = size;
    made.allocated = size;
    return made;
}

// A target with folders of files: FILES files in folders of 50.
sorvane::ScanResult scan(int index, int files) {
    const std::string target = "/home/bench/project-" + std::to_string(index);
    std::vector<sorvane::TreeNode> folders;
    std::uint64_t total = 0;
    // Rounds the folder count up: 120 files give folders of 50, 50 and 20. With zero or fewer
    // files the loop doesn't run and the target stays empty.
    for (int f = 0; f * 50 < files; ++f) {
        const std::string folderPath = target + "/folder-" + std::to_string(f);
        std::vector<sorvane::TreeNode> children;
        std::uint64_t folderSize = 0;
        for (int i = 0; i < 50 && f * 50 + i < files; ++i) {
            // Sizes depend only on the position, so repeated runs write the same trees: file 49 of
            // folder 2 has 1000 + 1813 + 2 = 2815 bytes.
            const auto size = static_cast<std::uint64_t>(1000 + 37 * i + f);
            const std::string name = "file-" + std::to_string(i) + ".dat";
            children.push_back(node(folderPath + "/" + name, name, sorvane::NodeKind::file, size));
            folderSize += size;
        }
        sorvane::TreeNode folder =
            node(folderPath, "folder-" + std::to_string(f), sorvane::NodeKind::dir, folderSize);
        // Counted before the move below empties the vector.
        folder.childCount = static_cast<std::int64_t>(children.size());
        folder.children = sorvane::TreeNodeList{std::move(children)};
        folders.push_back(std::move(folder));
        total += folderSize;
    }
    sorvane::ScanResult result;
    result.scanId = "BENCH-" + std::to_string(index);
    result.targetPath = target;
    result.root = node(target, "project-" + std::to_string(index), sorvane::NodeKind::dir, total);
    result.root.childCount = static_cast<std::int64_t>(folders.size());
    // The extra one is the target folder itself. This too must read folders before the next line
    // moves it away.
    result.totalDirs = folders.size() + 1;
    result.root.children = sorvane::TreeNodeList{std::move(folders)};
    result.totalSize = total;
    result.totalAllocated = total;
    result.totalFiles = static_cast<std::uint64_t>(files);
    result.durationMs = 1500;
    // Grows with the index, so scans saved later also carry later times and no two share one.
    result.scannedAt =
        std::uint64_t{1'700'000'000'000} + static_cast<std::uint64_t>(index) * std::uint64_t{60'000};
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [COUNT] [FILES_PER_SCAN]\n", argv[0]);
        return 2;
    }
    // atoi turns text that isn't a number into 0, so a mistyped COUNT saves nothing and still
    // exits with 0.
    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    const int files = argc > 3 ? std::atoi(argv[3]) : 2000;
    sorvane::ScanHistoryStore history{argv[1]};
    for (int i = 0; i < count; ++i) {
        history.save(scan(i, files));
    }
    // The two counts differ once more scans are saved than the index keeps.
    std::printf("saved %d scans of %d files; the index holds %zu\n", count, files,
                history.loadRecentScans().size());
    return 0;
}
