// Finding the focus and the crumbs in a filtered tree, and the shown slice of the largest files.

#include "BrowserSamples.h"

#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/views/browser/BrowserDerivation.h>

namespace sorvane {
namespace {

using namespace browsertests;

std::vector<std::string> pathsOf(const std::vector<const TreeNode*>& chain) {
    std::vector<std::string> paths;
    for (const TreeNode* node : chain) {
        paths.push_back(node->path + (node->isGathered() ? " (gathered)" : ""));
    }
    return paths;
}

TEST(BrowserTree, FindsTheFirstNodeOfAPathAndTheChainToIt) {
    const TreeNode root = sampleTree();
    struct Case {
        std::string path;
        std::vector<std::string> chain; // empty: not found
    };
    const std::vector<Case> cases{
        {"/t", {"/t"}},
        {"/t/b/c/deep.bin", {"/t", "/t/b", "/t/b/c", "/t/b/c/deep.bin"}},
        // The folder comes before its aggregate, which carries the same path.
        {"/t/a", {"/t", "/t/a"}},
        {"/t/caf\\xE9.txt", {"/t", "/t/caf\\xE9.txt"}},
        {"/t/b/c/", {}},
        {"/t/missing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathsOf(BrowserTree::findPath(c.path, root)), c.chain);
        const TreeNode* found = BrowserTree::findNode(c.path, root);
        EXPECT_EQ(found == nullptr ? std::string{} : found->path, c.chain.empty() ? std::string{} : c.path);
    }
}

TEST(BrowserTree, FindsNodesWhosePathsDoNotNestUnderTheirParents) {
    const TreeNode root = dir("/t", {dir("/elsewhere", {file("/t/x", 1)})});
    EXPECT_EQ(pathsOf(BrowserTree::findPath("/t/x", root)),
              (std::vector<std::string>{"/t", "/elsewhere", "/t/x"}));
}

TEST(BrowserTree, SearchesTreesThousandsOfLevelsDeepWithoutRecursion) {
    std::string path = "/d";
    std::vector<std::string> folders;
    for (int i = 0; i < 3000; ++i) {
        folders.push_back(path);
        path += "/x";
    }
    TreeNode node = file(path + "/leaf", 1);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        node = dir(*it, {std::move(node)});
    }
    EXPECT_EQ(BrowserTree::findPath(path + "/leaf", node).size(), 3001U);
}

TEST(BrowserDerivation, FocusesTheFocusedPathOrFallsBackToTheRoot) {
    ScanResult result = testsupport::resultOf(sampleTree());
    const auto unfiltered = std::make_shared<const FilteredScanResult>(
        ScanSearchIndex::filter(result, ScanFilter{}, std::chrono::system_clock::now()));
    // Filtered to the deep file, so "/t/a" is pruned away.
    const auto deepOnly = std::make_shared<const FilteredScanResult>(
        ScanSearchIndex::filter(result, ScanFilter{"deep"}, std::chrono::system_clock::now()));
    const auto nothing = std::make_shared<const FilteredScanResult>(
        ScanSearchIndex::filter(result, ScanFilter{"no such name"}, std::chrono::system_clock::now()));

    struct Case {
        const char* what;
        std::shared_ptr<const FilteredScanResult> filtered;
        std::optional<std::string> focused;
        std::vector<std::string> crumbs;
    };
    const std::vector<Case> cases{
        {"no focus", unfiltered, std::nullopt, {"/t"}},
        {"three levels down", unfiltered, "/t/b/c/deep.bin", {"/t", "/t/b", "/t/b/c", "/t/b/c/deep.bin"}},
        {"a file", unfiltered, "/t/caf\\xE9.txt", {"/t", "/t/caf\\xE9.txt"}},
        {"pruned by the filter", deepOnly, "/t/a", {"/t"}},
        {"kept by the filter", deepOnly, "/t/b/c", {"/t", "/t/b", "/t/b/c"}},
        {"gone from a new result", unfiltered, "/t/old", {"/t"}},
        {"nothing matches", nothing, "/t/b", {"/t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BrowserDerivation derived = derive(c.filtered, c.focused);
        EXPECT_EQ(pathsOf(derived.crumbs), c.crumbs);
        EXPECT_EQ(derived.focus, derived.crumbs.back());
        EXPECT_EQ(derived.crumbs.front(), &derived.filtered->root);
    }
    EXPECT_TRUE(derive(nothing, std::nullopt).focus->childSpan().empty());
}

TEST(BrowserDerivation, ShowsAtMostTwoHundredLargestFilesInTheirOrder) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{200}, std::size_t{250}}) {
        FilteredScanResult filtered;
        for (std::size_t i = 0; i < count; ++i) {
            FileEntry entry;
            entry.path = "/f" + std::to_string(i);
            entry.size = 1000 - i;
            filtered.largestFiles.push_back(entry);
        }
        const BrowserDerivation derived =
            derive(std::make_shared<const FilteredScanResult>(filtered), std::nullopt);
        const auto shown = derived.largestFiles();
        EXPECT_EQ(shown.size(), std::min<std::size_t>(count, 200));
        if (!shown.empty()) {
            EXPECT_EQ(shown.front().path, "/f0");
            EXPECT_EQ(shown.back().path, "/f" + std::to_string(shown.size() - 1));
        }
    }
}

} // namespace
} // namespace sorvane
