// The filter bar on its own counts the matches of the store's result under the store's filter,
// whoever changes the filter.

#include "BrowserSamples.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/views/browser/StoreFilterBar.h>

namespace sorvane {
namespace {

using namespace browsertests;
using namespace testsupport;

class StoreFilterBarTests : public StoreFixture {};

// A screen reader names every button, the search field's icon among them.
TEST_F(StoreFilterBarTests, EveryButtonOfTheBarHasAName) {
    makeStore();
    StoreFilterBar bar{*store};
    ASSERT_NE(bar.findChild<QAbstractButton*>(QStringLiteral("filterQueryIcon")), nullptr);
    for (QAbstractButton* button : bar.findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty())
            << button->objectName().toStdString();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  bar.findChild<QAbstractButton*>(QStringLiteral("filterQueryIcon")))
                  ->text(QAccessible::Name),
              QStringLiteral("Search"));
}

TEST_F(StoreFilterBarTests, CountsTheMatchesOfTheStoresResult) {
    makeStore();
    StoreFilterBar bar{*store};
    bar.show();
    const auto matches = [&]() -> QString {
        auto* label = bar.findChild<QLabel*>(QStringLiteral("filterMatches"));
        return label != nullptr && label->isVisibleTo(&bar) ? label->text() : QString{};
    };
    EXPECT_TRUE(matches().isEmpty());

    access().setResult(resultOf(sampleTree(), 4));
    QTest::keyClicks(bar.findChild<QLineEdit*>(QStringLiteral("filterQuery")), QStringLiteral("deep"));
    const auto expected = [&] {
        return QString::number(ScanSearchIndex::filter(*store->result(), store->filter(),
                                                       std::chrono::system_clock::now())
                                   .matchCount) +
               QStringLiteral(" matches");
    };
    EXPECT_EQ(matches(), expected());

    // A filter set elsewhere (the browser, a new scan's reset) is counted too.
    ScanFilter byExtension;
    byExtension.extensionQuery = "txt";
    store->setFilter(byExtension);
    EXPECT_EQ(matches(), expected());
    store->setFilter(ScanFilter{});
    EXPECT_TRUE(matches().isEmpty());
}

} // namespace
} // namespace sorvane
