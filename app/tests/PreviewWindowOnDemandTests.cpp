#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sorvane/app/PreviewWindowOnDemand.h>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/services/preview/PreviewWindow.h>

namespace sorvane {
namespace {

PreviewWindow* shownPreview() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<PreviewWindow*>(window)) {
            return preview;
        }
    }
    return nullptr;
}

TEST(PreviewWindowOnDemandTests, TheWindowIsBuiltAtTheFirstPreviewWithTheSafeOpen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("notes.txt")).toStdString();
    std::ofstream{path} << "hello\n";

    QuickLookPreviewer previewer;
    {
        PreviewWindowOnDemand presenter;
        previewer.setPresenter(&presenter);
        EXPECT_EQ(shownPreview(), nullptr);
        previewer.preview(path);
        PreviewWindow* window = shownPreview();
        ASSERT_NE(window, nullptr);
        QSignalSpy shown{window, &PreviewWindow::contentShown};
        ASSERT_TRUE(shown.wait(20'000));
        EXPECT_EQ(window->content(), PreviewWindow::Content::text);
        EXPECT_EQ(window->shownPath(), path);
        previewer.setPresenter(nullptr);
    }
    EXPECT_EQ(shownPreview(), nullptr);
}

} // namespace
} // namespace sorvane
