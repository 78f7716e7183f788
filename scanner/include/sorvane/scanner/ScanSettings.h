#pragma once
// How one walk runs: where it stops descending, what it skips, how many threads it uses and how much
// of the tree it prints. Built from the command line and environment by parseCommandLine.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::scanner {

// What happens to folders at the maximum depth.
enum class DepthPolicy {
    // Listed but not entered: incomplete and resumable, sizes 0. The walk is short and bounded.
    stopAtMaxDepth,
    // The levels down to the maximum depth are walked first, then everything below: early partial
    // trees are useful sooner, and the final result still holds the whole tree.
    continueBelowMaxDepth,
};

// In which order the entries of one folder are looked at.
enum class EntryOrder {
    // As the folder lists them: no extra work, best on SSDs and in the page cache.
    listing,
    // By inode number: on spinning disks inode tables are laid out by number, so this cuts seeks,
    // at the price of holding a folder's whole listing before its first entry is looked at.
    inode,
};

struct ScanSettings {
    std::string scanId;
    std::string targetPath; // raw bytes, as given
    std::int64_t maxDepth = 6;
    DepthPolicy depthPolicy = DepthPolicy::stopAtMaxDepth;
    std::vector<std::string> ignoredPaths; // raw bytes, as given
    std::size_t threadCount = 1;
    EntryOrder entryOrder = EntryOrder::listing;
    // Entries smaller than the total size divided by this are gathered into one node per folder.
    std::uint64_t nodeBudget = 250'000;
    // Folder descriptors the walk keeps open for later children; beyond it, folders are reopened
    // from their nearest open ancestor.
    std::size_t openFolderBudget = 1024;
    // How long one open may wait in all for a descriptor to come free before the walk fails: long
    // enough for other workers to close theirs, short enough that a limit leaving the walk no room
    // at all ends in a message rather than a helper retrying for ever.
    std::chrono::milliseconds descriptorWait{3000};
};

} // namespace sorvane::scanner
