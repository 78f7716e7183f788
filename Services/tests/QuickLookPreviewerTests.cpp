/*
 * Checks how a previewer and its window share one item. The previewer is also the data source:
 * `preview` stores the path and has the presenter read it back through `PreviewDataSource`.
 */
#include <sorvane/services/QuickLookPreviewer.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvane {
namespace {

using ::testing::ElementsAre;

// A preview window that asks its data source for every item each time it is presented.
class RecordingPresenter final : public PreviewPresenter {
public:
    // Copies out all items at the moment of the call, because the source's answer changes with the
    // next preview.
    void present(const PreviewDataSource& source) override {
        std::vector<std::optional<std::string>> items;
        for (std::size_t index = 0; index < source.numberOfPreviewItems(); ++index) {
            items.push_back(source.previewItem(index));
        }
        shown.push_back(items);
    }

    std::vector<std::vector<std::optional<std::string>>> shown;
};

TEST(QuickLookPreviewer, ANewPreviewReplacesTheItemShown) {
    QuickLookPreviewer previewer;
    RecordingPresenter window;
    previewer.setPresenter(&window);
    EXPECT_EQ(previewer.numberOfPreviewItems(), 0U);
    EXPECT_EQ(previewer.previewItem(0), std::nullopt);

    previewer.preview("/a.png");
    previewer.preview("/b.txt");
    // Two calls give two presentations of one item, so the second path replaces the first and is
    // not added to it.
    EXPECT_THAT(window.shown, ElementsAre(ElementsAre("/a.png"), ElementsAre("/b.txt")));
    EXPECT_EQ(previewer.previewItem(7), "/b.txt") << "every index gives the one item";
}

TEST(QuickLookPreviewer, WithoutAWindowTheItemIsOnlyRemembered) {
    QuickLookPreviewer previewer;
    previewer.preview("/a.png");
    EXPECT_EQ(previewer.previewURL(), "/a.png");
    // Both calls must return the same object, hence the comparison of addresses.
    EXPECT_EQ(&QuickLookPreviewer::shared(), &QuickLookPreviewer::shared());
}

} // namespace
} // namespace sorvane
