/*
 * Checks how the deletion queue orders its items, keeps paths unique, sums sizes and reports
 * blocking findings. The tests build items with a small helper and read the order back as a list
 * of paths, while comparisons of whole queues show that an operation changed nothing.
 */
#include <sorvane/core/DeletionQueue.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

const DeleteRiskFinding blocking{DeleteRiskKind::notWritable, DeleteRiskSeverity::blocking, "Blocked."};
const DeleteRiskFinding warning{DeleteRiskKind::symbolicLink, DeleteRiskSeverity::warning, "Careful."};

// The path must not be empty, since substr(1) would throw. The name is cut out before the path is
// moved from, so "/b" gives "b", and one size fills both size fields.
DeletionQueueItem item(std::string path, std::uint64_t size, std::vector<DeleteRiskFinding> risks = {}) {
    std::string name = path.substr(1);
    return DeletionQueueItem{std::move(path), std::move(name), size, size, FileCategory::other,
                             NodeKind::file,  std::move(risks)};
}

std::vector<std::string> paths(const DeletionQueue& queue) {
    std::vector<std::string> out;
    for (const DeletionQueueItem& queued : queue.items()) {
        out.push_back(queued.path);
    }
    return out;
}

TEST(DeletionQueue, KeepsItemsLargestFirstThenByPath) {
    DeletionQueue queue;
    queue.add(item("/b", 5));
    queue.add(item("/c", 9));
    queue.add(item("/a", 9));
    // The two items of size 9 tie, so their paths decide: "/a" goes ahead of "/c" although it was
    // added later.
    EXPECT_EQ(paths(queue), (std::vector<std::string>{"/a", "/c", "/b"}));
    EXPECT_EQ(queue.totalSize(), 23U);
}

TEST(DeletionQueue, OnePathIsQueuedOnceAndTheFirstWins) {
    // The third item repeats "/a" and is dropped. Had its size of 50 replaced the 1, "/a" would
    // sort ahead of "/A", which has size 2.
    DeletionQueue queue{{item("/a", 1), item("/A", 2), item("/a", 50, {blocking})}};
    EXPECT_EQ(paths(queue), (std::vector<std::string>{"/A", "/a"})); // letter case makes another path
    EXPECT_EQ(queue.items()[1].size, 1U);

    const DeletionQueue before = queue;
    queue.add(item("/A", 99, {blocking}));
    EXPECT_EQ(queue, before);
}

TEST(DeletionQueue, RemovingAndClearing) {
    DeletionQueue queue{{item("/a", 3), item("/b", 2), item("/c", 1)}};
    const DeletionQueue before = queue;
    queue.remove("/nowhere");
    EXPECT_EQ(queue, before);
    queue.remove("/b");
    EXPECT_EQ(paths(queue), (std::vector<std::string>{"/a", "/c"}));
    queue.remove("/a");
    queue.remove("/c");
    EXPECT_TRUE(queue.items().empty());
    EXPECT_EQ(queue.totalSize(), 0U);
    EXPECT_FALSE(queue.hasBlockingRisks());
    queue.add(item("/d", 1));
    queue.clear();
    EXPECT_EQ(queue, DeletionQueue{});
}

TEST(DeletionQueue, OnlyABlockingFindingBlocks) {
    DeletionQueue queue{{item("/a", 3, {warning}), item("/b", 2, {warning, warning})}};
    EXPECT_FALSE(queue.hasBlockingRisks());
    queue.add(item("/c", 1, {warning, blocking}));
    // With size 1 the new item is the smallest, so it sorts last and back() finds it.
    EXPECT_TRUE(queue.items().back().hasBlockingRisk());
    EXPECT_TRUE(queue.hasBlockingRisks());
}

TEST(DeletionQueueItem, TakesTheCandidatesFields) {
    // The two sizes differ, so a constructor that swapped them would fail the comparison.
    const CleanupCandidate candidate{"/x/Cache", "Cache", 10, 4096, FileCategory::data, NodeKind::dir};
    const DeletionQueueItem queued{candidate, {warning}};
    EXPECT_EQ(queued, (DeletionQueueItem{
                          "/x/Cache", "Cache", 10, 4096, FileCategory::data, NodeKind::dir, {warning}}));
    EXPECT_EQ(queued.id(), "/x/Cache");
    EXPECT_FALSE(queued.hasBlockingRisk());
}

} // namespace
} // namespace sorvane
