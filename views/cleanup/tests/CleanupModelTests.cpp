// The cleanup screens' derived values: figures, subtitles, the confirmation text, symbols and tones.

#include <gtest/gtest.h>
#include <sorvane/views/cleanup/CleanupModel.h>

namespace sorvane {
namespace {

CleanupCandidate candidate(const std::string& path, std::uint64_t size, NodeKind kind = NodeKind::file) {
    return CleanupCandidate{path, path.substr(path.rfind('/') + 1), size, size, FileCategory::other, kind};
}

CleanupRule rule(CleanupRuleID id, CleanupRiskLevel risk, bool developer) {
    return CleanupRule{id, "Rule", "Explained", risk, developer};
}

CleanupRecommendation recommendation(CleanupRule ofRule, int candidates, std::uint64_t size = 10) {
    std::vector<CleanupCandidate> found;
    for (int i = 0; i < candidates; ++i) {
        found.push_back(candidate("/t/c" + std::to_string(i), size));
    }
    return CleanupRecommendation{std::move(ofRule), std::move(found)};
}

DeletionQueue queueOf(int items) {
    DeletionQueue queue;
    for (int i = 0; i < items; ++i) {
        queue.add(DeletionQueueItem{"/q/item" + std::to_string(i),
                                    "item",
                                    1000U - static_cast<std::uint64_t>(i),
                                    0,
                                    FileCategory::other,
                                    NodeKind::file,
                                    {}});
    }
    return queue;
}

TEST(CleanupModelTests, TotalsAddUpEveryRecommendation) {
    EXPECT_EQ(CleanupModel::totalReclaimable({}), 0U);
    EXPECT_EQ(CleanupModel::totalItems({}), 0U);
    const std::vector<CleanupRecommendation> found{
        recommendation(rule(CleanupRuleID::logs, CleanupRiskLevel::low, false), 3, 100),
        recommendation(rule(CleanupRuleID::archives, CleanupRiskLevel::medium, false), 2, 4'000'000'000)};
    EXPECT_EQ(CleanupModel::totalReclaimable(found), 8'000'000'300U);
    EXPECT_EQ(CleanupModel::totalItems(found), 5U);
}

TEST(CleanupModelTests, SubtitleNamesTheCountAndTheRisk) {
    struct Case {
        CleanupRiskLevel risk;
        bool developer;
        int candidates;
        std::string subtitle;
    };
    for (const Case& c : {
             Case{CleanupRiskLevel::low, false, 12, "12 items \u00b7 Low risk"},
             Case{CleanupRiskLevel::medium, false, 7, "7 items \u00b7 Review"},
             Case{CleanupRiskLevel::high, false, 1, "1 items \u00b7 Careful"},
             Case{CleanupRiskLevel::high, true, 1, "Developer \u00b7 1 items \u00b7 Careful"},
         }) {
        EXPECT_EQ(CleanupModel::recommendationSubtitle(
                      recommendation(rule(CleanupRuleID::dockerData, c.risk, c.developer), c.candidates)),
                  c.subtitle);
    }
}

TEST(CleanupModelTests, ConfirmationNamesSixPathsThenEllipsis) {
    struct Case {
        int items;
        std::string message;
    };
    for (const Case& c : {
             Case{0, "This will move 0 items (Zero KB) to Trash:\n"},
             Case{1, "This will move 1 item (1 KB) to Trash:\n/q/item0"},
             Case{
                 6,
                 "This will move 6 items (6 KB) to Trash:\n/q/item0\n/q/item1\n/q/item2\n/q/item3\n/q/item4\n"
                 "/q/item5"},
             Case{
                 7,
                 "This will move 7 items (7 KB) to Trash:\n/q/item0\n/q/item1\n/q/item2\n/q/item3\n/q/item4\n"
                 "/q/item5\n..."},
         }) {
        EXPECT_EQ(CleanupModel::trashConfirmationMessage(queueOf(c.items)), c.message) << c.items;
    }
}

TEST(CleanupModelTests, SummaryKeepsItemsPluralForEveryCount) {
    EXPECT_EQ(CleanupModel::queueSummary(queueOf(0)), "0 items \u00b7 Zero KB");
    EXPECT_EQ(CleanupModel::queueSummary(queueOf(1)), "1 items \u00b7 1 KB");
}

TEST(CleanupModelTests, EveryRuleHasItsSymbol) {
    struct Case {
        CleanupRuleID rule;
        std::string_view symbol;
    };
    for (const Case& c : {
             Case{CleanupRuleID::trash, "trash"},
             Case{CleanupRuleID::browserCaches, "globe"},
             Case{CleanupRuleID::applicationCaches, "externaldrive"},
             Case{CleanupRuleID::temporaryFiles, "clock.badge.exclamationmark"},
             Case{CleanupRuleID::diskImages, "opticaldiscdrive"},
             Case{CleanupRuleID::archives, "archivebox"},
             Case{CleanupRuleID::downloads, "arrow.down.circle"},
             Case{CleanupRuleID::logs, "doc.text.magnifyingglass"},
             Case{CleanupRuleID::xcodeDerivedData, "hammer"},
             Case{CleanupRuleID::xcodeArchives, "hammer"},
             Case{CleanupRuleID::xcodeSimulators, "hammer"},
             Case{CleanupRuleID::dockerData, "shippingbox"},
             Case{CleanupRuleID::homebrewCache, "cup.and.saucer"},
             Case{CleanupRuleID::nodePackageCaches, "curlybraces"},
             Case{CleanupRuleID::pythonPackageCaches, "curlybraces"},
             Case{CleanupRuleID::cargoCache, "curlybraces"},
             Case{CleanupRuleID::gradleCache, "curlybraces"},
             Case{CleanupRuleID::mavenCache, "curlybraces"},
             Case{CleanupRuleID::cocoapodsCache, "curlybraces"},
             Case{CleanupRuleID::flutterCache, "curlybraces"},
             Case{CleanupRuleID::androidStudioCache, "curlybraces"},
         }) {
        EXPECT_EQ(CleanupModel::iconName(c.rule), c.symbol) << rawValue(c.rule);
    }
}

TEST(CleanupModelTests, ItemsFindingsAndRisksHaveTheirLook) {
    EXPECT_EQ(CleanupModel::itemIconName(NodeKind::dir, FileCategory::video), "folder");
    EXPECT_EQ(CleanupModel::itemIconName(NodeKind::file, FileCategory::video), "film");

    EXPECT_EQ(CleanupModel::riskTone(CleanupRiskLevel::low), CleanupTone::green);
    EXPECT_EQ(CleanupModel::riskTone(CleanupRiskLevel::medium), CleanupTone::orange);
    EXPECT_EQ(CleanupModel::riskTone(CleanupRiskLevel::high), CleanupTone::red);

    struct Case {
        DeleteRiskSeverity severity;
        FindingStyle inView;
        CleanupTone inSheet;
    };
    for (const Case& c : {
             Case{DeleteRiskSeverity::info, {"info.circle", CleanupTone::secondary}, CleanupTone::orange},
             Case{DeleteRiskSeverity::warning,
                  {"exclamationmark.triangle", CleanupTone::orange},
                  CleanupTone::orange},
             Case{DeleteRiskSeverity::blocking, {"xmark.octagon", CleanupTone::red}, CleanupTone::red},
         }) {
        EXPECT_EQ(CleanupModel::findingStyle(c.severity), c.inView) << rawValue(c.severity);
        EXPECT_EQ(CleanupModel::sheetFindingTone(c.severity), c.inSheet) << rawValue(c.severity);
    }
}

} // namespace
} // namespace sorvane
