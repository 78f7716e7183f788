#include <sorvane/core/CleanupRule.h>

#include <gtest/gtest.h>

#include <set>

namespace sorvane {
namespace {

TEST(CleanupRuleID, RawValuesAreTheCaseNamesAndNothingElse) {
    const auto cases = allCases<CleanupRuleID>();
    ASSERT_EQ(cases.size(), 21U);
    for (const CleanupRuleID id : cases) {
        EXPECT_EQ(fromRawValue<CleanupRuleID>(rawValue(id)), id) << rawValue(id);
    }
    EXPECT_EQ(rawValue(CleanupRuleID::applicationCaches), "applicationCaches");
    EXPECT_EQ(rawValue(CleanupRuleID::androidStudioCache), "androidStudioCache");
    EXPECT_FALSE(fromRawValue<CleanupRuleID>("Trash"));
    EXPECT_FALSE(fromRawValue<CleanupRuleID>("none"));
}

TEST(CleanupRiskLevel, RawValues) {
    EXPECT_EQ(fromRawValue<CleanupRiskLevel>("low"), CleanupRiskLevel::low);
    EXPECT_EQ(fromRawValue<CleanupRiskLevel>("medium"), CleanupRiskLevel::medium);
    EXPECT_EQ(fromRawValue<CleanupRiskLevel>("high"), CleanupRiskLevel::high);
    EXPECT_EQ(rawValue(CleanupRiskLevel::high), "high");
    EXPECT_FALSE(fromRawValue<CleanupRiskLevel>("Low"));
}

TEST(CleanupRule, TablesHoldEveryIdentityOnceInDeclarationOrder) {
    const auto standard = CleanupRule::defaults();
    const auto developer = CleanupRule::developerDefaults();
    ASSERT_EQ(standard.size(), 8U);
    ASSERT_EQ(developer.size(), 13U);
    std::vector<CleanupRuleID> ids;
    for (const CleanupRule& rule : standard) {
        EXPECT_FALSE(rule.isDeveloper) << rule.title;
        ids.push_back(rule.id);
    }
    for (const CleanupRule& rule : developer) {
        EXPECT_TRUE(rule.isDeveloper) << rule.title;
        ids.push_back(rule.id);
    }
    const auto all = allCases<CleanupRuleID>();
    EXPECT_EQ(ids, std::vector<CleanupRuleID>(all.begin(), all.end()));
    std::set<std::string_view> actions;
    for (const CleanupRule& rule : standard) {
        actions.insert(rule.recommendedAction());
    }
    for (const CleanupRule& rule : developer) {
        actions.insert(rule.recommendedAction());
    }
    EXPECT_EQ(actions.size(), 21U) << "each identity has its own advice";
    EXPECT_EQ(standard[7].title, "Log Files");
    EXPECT_EQ(developer[9].title, "Maven Repository Cache");
}

TEST(CleanupRule, EachRuleHasItsTitleAndRiskLevel) {
    using enum CleanupRiskLevel;
    struct Expected {
        CleanupRuleID id;
        std::string_view title;
        CleanupRiskLevel risk;
    };
    const Expected expected[] = {
        {CleanupRuleID::trash, "Trash", low},
        {CleanupRuleID::browserCaches, "Browser Caches", low},
        {CleanupRuleID::applicationCaches, "Application Caches", medium},
        {CleanupRuleID::temporaryFiles, "Temporary Files", medium},
        {CleanupRuleID::diskImages, "Disk Images", low},
        {CleanupRuleID::archives, "Archives", medium},
        {CleanupRuleID::downloads, "Downloads", high},
        {CleanupRuleID::logs, "Log Files", low},
        {CleanupRuleID::xcodeDerivedData, "Xcode DerivedData", low},
        {CleanupRuleID::xcodeArchives, "Xcode Archives", high},
        {CleanupRuleID::xcodeSimulators, "Xcode Simulators", high},
        {CleanupRuleID::dockerData, "Docker Data", high},
        {CleanupRuleID::homebrewCache, "Homebrew Cache", low},
        {CleanupRuleID::nodePackageCaches, "Node Package Caches", medium},
        {CleanupRuleID::pythonPackageCaches, "Python Package Caches", medium},
        {CleanupRuleID::cargoCache, "Cargo Cache", medium},
        {CleanupRuleID::gradleCache, "Gradle Cache", medium},
        {CleanupRuleID::mavenCache, "Maven Repository Cache", medium},
        {CleanupRuleID::cocoapodsCache, "CocoaPods Cache", medium},
        {CleanupRuleID::flutterCache, "Flutter Cache", medium},
        {CleanupRuleID::androidStudioCache, "Android Studio Cache", medium},
    };
    std::vector<CleanupRule> rules = CleanupRule::defaults();
    const auto developer = CleanupRule::developerDefaults();
    rules.insert(rules.end(), developer.begin(), developer.end());
    ASSERT_EQ(rules.size(), std::size(expected));
    for (std::size_t index = 0; index < rules.size(); ++index) {
        EXPECT_EQ(rules[index].id, expected[index].id) << index;
        EXPECT_EQ(rules[index].title, expected[index].title) << index;
        EXPECT_EQ(rules[index].riskLevel, expected[index].risk) << rules[index].title;
    }
}

TEST(CleanupRule, AdviceFollowsTheIdentityAlone) {
    const CleanupRule renamed{CleanupRuleID::downloads, "Anything", "Else", CleanupRiskLevel::low, true};
    EXPECT_EQ(renamed.recommendedAction(),
              "Manually review Downloads; this folder often contains user documents.");
}

TEST(CleanupRule, EqualityCoversEveryField) {
    const CleanupRule rule = CleanupRule::defaults()[0];
    CleanupRule developer = rule;
    developer.isDeveloper = true;
    EXPECT_NE(rule, developer);
    EXPECT_EQ(rule, CleanupRule::defaults()[0]);
    EXPECT_EQ(std::hash<CleanupRule>{}(rule), std::hash<CleanupRule>{}(CleanupRule::defaults()[0]));
}

} // namespace
} // namespace sorvane
