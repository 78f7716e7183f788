// What the section screens present: the review sheet over the deletion queue for the screens that
// fill it, and the results browser in the Analyzer's browse sheet.

#include "AppWindowFixture.h"

#include <QDialog>
#include <QPointer>
#include <sorvane/app/ContentView.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/cleanup/CleanupReviewSheet.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>
#include <sorvane/views/overview/JunkView.h>

namespace sorvane::testsupport {
namespace {

class ScreenWiringTests : public AppWindowFixture {
protected:
    template <class Screen> Screen* show(AppSection section) {
        store->setSection(section);
        settle();
        return qobject_cast<Screen*>(content->screen());
    }
    [[nodiscard]] CleanupReviewSheet* openSheet() const {
        for (auto* sheet : content->findChildren<CleanupReviewSheet*>()) {
            if (sheet->isVisible()) {
                return sheet;
            }
        }
        return nullptr;
    }
    template <class Screen> void expectReviewSheet(AppSection section) {
        auto* screen = show<Screen>(section);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(openSheet(), nullptr);
        Q_EMIT screen->reviewRequested();
        QPointer<CleanupReviewSheet> sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        sheet->reject();
        settle();
        EXPECT_TRUE(sheet.isNull());
    }

    void SetUp() override {
        makeStore();
        content = std::make_unique<ContentView>(*store);
        content->resize(1400, 900);
        content->show();
    }
    void TearDown() override { content.reset(); }

    std::unique_ptr<ContentView> content;
};

TEST_F(ScreenWiringTests, JunkAndOldLargePresentTheReviewSheetAndHearItsDismissal) {
    expectReviewSheet<JunkView>(AppSection::junk);
    expectReviewSheet<OldLargeView>(AppSection::oldLarge);
}

TEST_F(ScreenWiringTests, DismissingTheSheetEndsTheScreensReview) {
    auto* oldLarge = show<OldLargeView>(AppSection::oldLarge);
    ASSERT_NE(oldLarge, nullptr);
    oldLarge->review(OldFileGroup{});
    EXPECT_TRUE(oldLarge->showingCleanup());
    ASSERT_NE(openSheet(), nullptr);
    openSheet()->reject();
    EXPECT_FALSE(oldLarge->showingCleanup());
}

} // namespace
} // namespace sorvane::testsupport
