// The browser's derivations: kept between changes, filtered on a worker for large results, and
// shown in the order they were asked for.

#include "BrowserSamples.h"

#include <sorvane/views/browser/ResultsDeriver.h>

namespace sorvane {
namespace {

using namespace browsertests;
using testsupport::spinUntil;

// The sample tree, counted as large enough to be filtered on a worker.
ScanResult largeResult() {
    ScanResult result = testsupport::resultOf(sampleTree());
    result.totalFiles = ResultsDeriver::workerThreshold;
    return result;
}

TEST(ResultsDeriver, RefocusesWithoutFilteringAgain) {
    testsupport::application();
    ResultsDeriver deriver;
    int changes = 0;
    QObject::connect(&deriver, &ResultsDeriver::derivationChanged, [&] { ++changes; });
    deriver.setSource(testsupport::resultOf(sampleTree()), ScanFilter{"deep"});
    ASSERT_TRUE(deriver.current());
    const auto filtered = deriver.current()->filtered;
    EXPECT_TRUE(filtered->isFiltered);

    deriver.setFocusedPath("/t/b/c");
    EXPECT_EQ(deriver.current()->filtered, filtered);
    EXPECT_EQ(deriver.current()->focus->path, "/t/b/c");
    EXPECT_EQ(changes, 2);

    deriver.setSource(std::nullopt, ScanFilter{});
    EXPECT_FALSE(deriver.current());
}

TEST(ResultsDeriver, KeepsTheLastDerivationWhileALargeResultIsFilteredOnAWorker) {
    testsupport::application();
    ResultsDeriver deriver;
    deriver.setFocusedPath("/t/a");
    deriver.setSource(largeResult(), ScanFilter{});
    ASSERT_TRUE(deriver.current());
    EXPECT_FALSE(deriver.isFiltering());
    const auto unfiltered = deriver.current()->filtered;

    deriver.setSource(largeResult(), ScanFilter{"one"});
    deriver.setSource(largeResult(), ScanFilter{"o"});
    deriver.setSource(largeResult(), ScanFilter{"deep"});
    EXPECT_TRUE(deriver.isFiltering());
    EXPECT_EQ(deriver.current()->filtered, unfiltered);
    EXPECT_EQ(deriver.current()->focus->path, "/t/a");

    ASSERT_TRUE(spinUntil([&] { return !deriver.isFiltering(); }));
    ASSERT_TRUE(deriver.current()->filtered->isFiltered);
    // The newest filter is the one shown; "/t/a" holds nothing named "deep", so the root stands in.
    EXPECT_EQ(deriver.current()->largestFiles().size(), 0U);
    EXPECT_EQ(deriver.current()->focus, &deriver.current()->filtered->root);
    EXPECT_EQ(deriver.current()->filtered->root.childSpan().size(), 1U);
    EXPECT_EQ(deriver.current()->filtered->root.childSpan()[0].path, "/t/b");
}

} // namespace
} // namespace sorvane
