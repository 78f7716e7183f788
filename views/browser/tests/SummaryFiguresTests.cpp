// The summary bar's figures and the duration text.

#include "BrowserSamples.h"

#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/views/browser/SummaryFigures.h>

namespace sorvane {
namespace {

using namespace browsertests;

TEST(SummaryFigures, TellsDurationsInSecondsMinutesOrHours) {
    const std::vector<std::pair<double, std::string>> cases{
        {0.4, "0s"},     {59.5, "1m 0s"},
        {61, "1m 1s"},   {3599, "59m 59s"},
        {3600, "1h 0m"}, {3661, "1h 1m"},
        {7620, "2h 7m"}, {-5, "0s"},
        {42, "42s"},     {std::numeric_limits<double>::quiet_NaN(), "0s"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(SummaryFigures::durationString(seconds), text);
    }
    // Beyond any count of seconds: the largest one, never a wrapped value.
    EXPECT_EQ(SummaryFigures::durationString(1e300), "5124095576030431h 0m");
}

std::vector<std::string> titles(const std::vector<SummaryFigure>& figures) {
    std::vector<std::string> shown;
    for (const auto& figure : figures) {
        shown.push_back(figure.title);
    }
    return shown;
}

TEST(SummaryFigures, ShowsTheFiguresThatApply) {
    ScanResult complete = testsupport::resultOf(sampleTree(), 3);
    complete.durationMs = 65'000;
    ScanResult partial = complete;
    partial.root.isComplete = false;
    ScanResult timed = complete;
    timed.timings = ScanTimings{1234.5, 1};
    const auto now = std::chrono::system_clock::now();
    const auto plain = ScanSearchIndex::filter(complete, ScanFilter{}, now);
    const auto filtered = ScanSearchIndex::filter(complete, ScanFilter{"deep"}, now);

    using Titles = std::vector<std::string>;
    struct Case {
        const char* what;
        const ScanResult& result;
        const FilteredScanResult& filtered;
        SummaryContext context;
        Titles titles;
    };
    const std::vector<Case> cases{
        {"complete", complete, plain, {}, {"Total", "Files", "Folders", "Duration", "Coverage"}},
        {"incomplete", partial, plain, {}, {"Loaded", "Files", "Folders", "Duration", "Coverage"}},
        {"filtered", complete, filtered, {}, {"Filtered", "Files", "Folders", "Duration", "Coverage"}},
        {"loading in the background",
         partial,
         plain,
         {ScanStore::ResultSource::recentSnapshot, true},
         {"Loaded", "Files", "Folders", "Duration", "Coverage", "Background", "Mode"}},
        {"complete, a load still running",
         complete,
         plain,
         {std::nullopt, true},
         {"Total", "Files", "Folders", "Duration", "Coverage"}},
        {"timed", timed, plain, {}, {"Total", "Files", "Folders", "Duration", "Coverage", "Walk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(titles(SummaryFigures::figures(c.result, c.filtered, c.context)), c.titles);
    }

    const auto shown =
        SummaryFigures::figures(timed, filtered, {ScanStore::ResultSource::progressiveScan, false});
    EXPECT_EQ(shown[0].value, "100 bytes");
    EXPECT_EQ(shown[1].value, "1");
    EXPECT_EQ(shown[3].value, "1m 5s");
    EXPECT_EQ(shown[4].value, "Complete");
    EXPECT_EQ(shown[5], (SummaryFigure{"Mode", "Progressive \u00B7 6 levels"}));
    EXPECT_EQ(shown[6], (SummaryFigure{"Walk", "1235 ms"}));
    EXPECT_EQ(SummaryFigures::figures(partial, plain, {})[4].value, "Partial");
}

} // namespace
} // namespace sorvane
