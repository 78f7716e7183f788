// The map's and the rings' own rules: which tiles have room for text, how the rings show the choice,
// and that only a new point on the ring chooses an item.

#include <gtest/gtest.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>

namespace sorvane {
namespace {

using Kind = AnalyzerItem::Kind;

std::vector<AnalyzerItem> sampleItems() {
    return {AnalyzerItem{"a", "A", "", {}, 10, Kind::file}, AnalyzerItem{"b", "B", "", {}, 30, Kind::file},
            AnalyzerItem{"c", "C", "", {}, 60, Kind::file}};
}

TEST(AnalyzerMap, OnlyTilesWiderThan85AndHigherThan45ShowText) {
    const std::vector<std::pair<QRectF, bool>> cases{
        {{0, 0, 86, 46}, true}, {{0, 0, 85, 46}, false}, {{0, 0, 86, 45}, false}, {{0, 0, 2, 2}, false}};
    for (const auto& [rect, shows] : cases) {
        EXPECT_EQ(AnalyzerMap::showsText(rect), shows) << rect.width() << "x" << rect.height();
    }
}

TEST(AnalyzerMap, TilesStandForTheItemsAndAnEmptySpaceHasNone) {
    AnalyzerMap map;
    const auto items = sampleItems();
    map.setContent(AnalyzerScreenModel::mapTree(items, 100), items, std::nullopt);
    map.resize(400, 300);
    EXPECT_EQ(map.tiles().size(), 3U);
    map.resize(1, 1);
    EXPECT_TRUE(map.tiles().empty());
    map.setContent(AnalyzerScreenModel::mapTree({}, 0), {}, std::nullopt);
    map.resize(400, 300);
    EXPECT_TRUE(map.tiles().empty());
}

TEST(AnalyzerRings, OpacityFollowsTheStoredChoiceOnly) {
    AnalyzerRings rings;
    const auto items = sampleItems();
    const std::vector<std::tuple<std::optional<std::string>, double, double>> cases{
        {std::nullopt, 1.0, 1.0}, {"a", 1.0, 0.65}, {"gone", 0.65, 0.65}};
    for (const auto& [chosen, first, second] : cases) {
        rings.setContent(items, 100, chosen);
        EXPECT_DOUBLE_EQ(rings.sectorOpacity(items[0]), first);
        EXPECT_DOUBLE_EQ(rings.sectorOpacity(items[1]), second);
    }
}

TEST(AnalyzerRings, OnlyANewPointOnTheRingChooses) {
    AnalyzerRings rings;
    rings.setContent(sampleItems(), 100, std::nullopt);
    QStringList chosen;
    QObject::connect(&rings, &AnalyzerRings::itemSelected, [&](const QString& id) { chosen << id; });
    rings.choose(10.5);
    rings.choose(10.5);
    rings.choose(std::nullopt);
    rings.choose(100.5);
    rings.choose(40.01);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(AnalyzerRings, PointsOffTheRingHaveNoValue) {
    AnalyzerRings rings;
    rings.setContent(sampleItems(), 100, std::nullopt);
    rings.resize(208, 208); // outer radius 100, inner 60
    EXPECT_EQ(rings.valueAt({104, 104}), std::nullopt);
    EXPECT_EQ(rings.valueAt({104, 0}), std::nullopt);
    const auto top = rings.valueAt({104.5, 10});
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(*top, 0, 1);
    const auto bottom = rings.valueAt({104, 190});
    ASSERT_TRUE(bottom.has_value());
    EXPECT_NEAR(*bottom, 50, 1);
}

} // namespace
} // namespace sorvane
