#include <sorvane/testsupport/TemporaryFolder.h>

#include <QApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QThreadPool>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/services/preview/PreviewWindow.h>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <fcntl.h>
#include <unistd.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

// One application for the whole test program, on the offscreen platform unless told otherwise. It ends
// with the tests, before static destruction, while the workers that read previews can still finish.
class ApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[23] = "sorvane_preview_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] const ::testing::Environment* const applicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Makes a preview that blocks in `open` on a FIFO fail instead of hanging the test: after a while the
// guard opens the FIFO's writing end, which lets a reader's `open` return, and remembers that it had to.
class FifoHangGuard {
public:
    explicit FifoHangGuard(std::string fifo)
        : thread_([this, fifo = std::move(fifo)] {
            std::unique_lock lock{mutex_};
            if (!finished_.wait_for(lock, 20s, [this] { return done_; })) {
                hung_ = true;
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        }) {}
    FifoHangGuard(const FifoHangGuard&) = delete;
    FifoHangGuard& operator=(const FifoHangGuard&) = delete;
    ~FifoHangGuard() { finish(); }

    // Stops the guard; true when it had to release a blocked reader.
    bool finish() {
        {
            const std::lock_guard lock{mutex_};
            done_ = true;
        }
        finished_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        return hung_;
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    bool hung_ = false;
    std::thread thread_;
};

class PreviewWindowTest : public ::testing::Test {
protected:
    PreviewWindowTest() { previewer.setPresenter(&window); }

    [[nodiscard]] std::string file(const std::string& name) const { return (folder.path() / name).string(); }

    // Previews the path and waits (within a bound) for the window to show what it read.
    void previewAndWait(const std::string& path) {
        QSignalSpy shown{&window, &PreviewWindow::contentShown};
        previewer.preview(path);
        EXPECT_TRUE(window.isVisible()) << "the window comes up before the file is read";
        EXPECT_TRUE(shown.wait(20'000)) << path;
    }

    testfolders::TemporaryFolder folder;
    PreviewWindow window;
    QuickLookPreviewer previewer;
};

TEST_F(PreviewWindowTest, ShowsEachKindOfFileItsWay) {
    QImage picture{32, 16, QImage::Format_RGB32};
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(file("picture.png"))));
    // A picture whose bytes run past the first mebibyte read for any file.
    QImage large{1200, 1200, QImage::Format_RGB32};
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        }
    }
    ASSERT_TRUE(large.save(QString::fromStdString(file("large.bmp"))));
    testfolders::writeText(file("notes.txt"), "first line\nsecond line\n");
    testfolders::writeText(file("data.bin"), std::string("\x00\x01\x02\x03\xff\xfe", 6));

    const std::vector<std::pair<std::string, PreviewWindow::Content>> cases{
        {"picture.png", PreviewWindow::Content::image},
        {"large.bmp", PreviewWindow::Content::image},
        {"notes.txt", PreviewWindow::Content::text},
        {"data.bin", PreviewWindow::Content::description},
        {"missing.pdf", PreviewWindow::Content::description},
    };
    for (const auto& [name, content] : cases) {
        previewAndWait(file(name));
        EXPECT_EQ(window.content(), content) << name;
        EXPECT_EQ(window.shownPath(), file(name)) << "the new preview replaces the old";
    }
}

TEST_F(PreviewWindowTest, SpecialFilesShowTheirKindWithoutBeingOpened) {
    const std::string fifo = file("zz-pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = file("listening.sock");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    const QMimeDatabase types;
    const std::vector<std::pair<std::string, const char*>> cases{
        {fifo, "inode/fifo"},
        {socketPath, "inode/socket"},
        {"/dev/zero", "inode/chardevice"}, // read, it would never end
        {folder.path().string(), "inode/directory"},
    };
    FifoHangGuard guard{fifo};
    for (const auto& [path, type] : cases) {
        previewAndWait(path);
        EXPECT_EQ(window.content(), PreviewWindow::Content::description) << path;
        EXPECT_EQ(window.shownDescription(), types.mimeTypeForName(QLatin1String(type)).comment()) << path;
        EXPECT_FALSE(window.shownDescription().isEmpty()) << path;
    }
    EXPECT_FALSE(guard.finish()) << "the preview blocked opening the FIFO";
    ::close(listener);
}

TEST_F(PreviewWindowTest, ANewerPreviewWinsOverAnOlderReadThatEndsLate) {
    testfolders::writeText(file("first.txt"), "first\n");
    QImage picture{8, 8, QImage::Format_RGB32};
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(file("second.png"))));

    QSignalSpy shown{&window, &PreviewWindow::contentShown};
    previewer.preview(file("first.txt"));
    previewer.preview(file("second.png"));
    // Both reads end and both results are delivered: the first must not replace the second.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(window.content(), PreviewWindow::Content::image);
    EXPECT_EQ(window.shownPath(), file("second.png"));
}

TEST_F(PreviewWindowTest, ASourceWithoutItemsHidesTheWindow) {
    previewAndWait(file("missing.txt"));
    const QuickLookPreviewer empty;
    window.present(empty);
    EXPECT_EQ(window.content(), PreviewWindow::Content::none);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace sorvane
