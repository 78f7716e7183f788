/*
 * Runs a real QuickLookPreviewer against a real PreviewWindow and checks what the window ends up
 * showing. The fixture joins the two by registering the window as the previewer's presenter, and
 * gives each test a temporary folder for its files. Tests then ask the previewer for a path and
 * read the window's content kind, path and visibility.
 */
#include <sorvane/testsupport/TemporaryFolder.h>

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/services/preview/PreviewWindow.h>

namespace sorvane {
namespace {

// One application for the whole test program, on the offscreen platform unless told otherwise.
QApplication& application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication keeps references to argc and argv for its whole life, so these are static, like
    // the application itself.
    static int argc = 1;
    static char name[] = "sorvane_preview_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app{argc, argv};
    return app;
}

class PreviewWindowTest : public ::testing::Test {
protected:
    PreviewWindowTest() { previewer.setPresenter(&window); }

    [[nodiscard]] std::string file(const std::string& name) const { return (folder.path() / name).string(); }

    // Members are built in this order and destroyed in reverse: the application exists before the
    // window, and the previewer goes before the window it presents to.
    QApplication& app = application();
    testfolders::TemporaryFolder folder;
    PreviewWindow window;
    QuickLookPreviewer previewer;
};

TEST_F(PreviewWindowTest, ShowsEachKindOfFileItsWay) {
    QImage picture{32, 16, QImage::Format_RGB32};
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(file("picture.png"))));
    testfolders::writeText(file("notes.txt"), "first line\nsecond line\n");
    // The length is given because the first byte is NUL: without it the string would end up empty.
    testfolders::writeText(file("data.bin"), std::string("\x00\x01\x02\x03\xff\xfe", 6));

    const std::vector<std::pair<std::string, PreviewWindow::Content>> cases{
        {"picture.png", PreviewWindow::Content::image},
        {"notes.txt", PreviewWindow::Content::text},
        {"data.bin", PreviewWindow::Content::description},
    };
    for (const auto& [name, content] : cases) {
        previewer.preview(file(name));
        EXPECT_EQ(window.content(), content) << name;
        EXPECT_EQ(window.shownPath().toStdString(), file(name)) << "the new preview replaces the old";
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(PreviewWindowTest, ASourceWithoutItemsHidesTheWindow) {
    previewer.preview(file("missing.txt"));
    const QuickLookPreviewer empty;
    window.present(empty);
    EXPECT_EQ(window.content(), PreviewWindow::Content::none);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace sorvane
