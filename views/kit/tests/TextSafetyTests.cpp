#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/UntrustedText.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace sorvane {
namespace {

using PlatformActions::OpenDecision;
using PlatformActions::OpenFacts;

TEST(LinuxWordingTable, EveryDesignTextHasItsLinuxForm) {
    for (const auto& entry : LinuxWording::table()) {
        EXPECT_EQ(LinuxWording::onLinux(entry.design), entry.linux_);
        for (const std::string_view other : {"Finder", "Mac ", "Mac.", "macOS", "Quick Look", "Rust"}) {
            EXPECT_EQ(entry.linux_.find(other), std::string_view::npos) << entry.linux_;
        }
    }
    EXPECT_EQ(LinuxWording::onLinux("Reveal in Finder"), "Show in File Manager");
    EXPECT_EQ(LinuxWording::onLinux("Quick Look"), "Preview");
    // Format names and every other text stay as they are.
    EXPECT_EQ(LinuxWording::onLinux("Mac OS Extended"), "Mac OS Extended");
    EXPECT_EQ(LinuxWording::onLinux("Choose Folder..."), "Choose Folder...");
}

// The risk messages come from core; they must be the table's Linux texts.
TEST(LinuxWordingTable, CoreRiskMessagesSayTheLinuxForm) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path root = folder.path().toStdString();
    std::filesystem::create_directory(root / "Thing.bundle");
    std::filesystem::create_symlink(root / "Thing.bundle", root / "link");
    const auto messageOf = [](const std::vector<DeleteRiskFinding>& findings, DeleteRiskKind kind) {
        for (const auto& finding : findings) {
            if (finding.kind == kind) {
                return finding.message;
            }
        }
        return std::string{};
    };
    EXPECT_EQ(messageOf(DeleteRiskAnalyzer::risks((root / "link").string(), NodeKind::file),
                        DeleteRiskKind::symbolicLink),
              LinuxWording::onLinux("Symbolic link. Review the Finder target before deleting."));
    EXPECT_EQ(messageOf(DeleteRiskAnalyzer::risks((root / "Thing.bundle").string(), NodeKind::dir),
                        DeleteRiskKind::packageBundle),
              LinuxWording::onLinux("Package bundle. Finder may show this as a single item."));
}

TEST(UntrustedTextTests, AmpersandsAndMarkupShowLiterally) {
    EXPECT_EQ(UntrustedText::actionText(QStringLiteral("Tom & Jerry && co")),
              QStringLiteral("Tom && Jerry &&&& co"));
    EXPECT_EQ(UntrustedText::actionText(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(UntrustedText::toolTip(QStringLiteral("<b>x</b> & y\nz")),
              QStringLiteral("<qt>&lt;b&gt;x&lt;/b&gt; &amp; y<br>z</qt>"));
    EXPECT_EQ(UntrustedText::toolTip({}), QString{});
}

TEST(ElidedLabelTests, ANameIsShownAsPlainTextOnOneLineElidedInTheMiddle) {
    const QString name =
        QStringLiteral("<b>bold</b> & <img src=x>\nsecond line of a very long folder name.txt");
    ElidedLabel label{name};
    label.resize(120, 20);
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<b>"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".txt"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_EQ(label.accessibleName(), name);
    EXPECT_TRUE(label.toolTip().contains(QStringLiteral("&lt;img src=x&gt;")));
    label.resize(2000, 20);
    EXPECT_FALSE(label.shownText().contains(QChar(0x2026)));
}

// Text advances are fractional: a hint rounded down would elide a text laid out at exactly that width.
TEST(ElidedLabelTests, AtItsSizeHintTheWholeTextShows) {
    const std::vector<QString> texts{
        QStringLiteral("Caches, logs and developer files"),
        QStringLiteral("Scanned 21 Dec 2026 22:52 \u00b7 caches, logs, developer files"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"), QStringLiteral("W")};
    for (const int pixelSize : {11, 12, 13, 14}) {
        for (const QString& text : texts) {
            ElidedLabel label{text};
            label.setFont(workspaceFont(pixelSize));
            label.setContentsMargins(12, 0, 0, 0);
            label.resize(label.sizeHint());
            EXPECT_EQ(label.shownText(), text) << pixelSize << " px: " << text.toStdString();
        }
    }
}

TEST(OpenDecisionRule, WhatCouldRunIsShownNotOpened) {
    struct Case {
        const char* what;
        OpenFacts facts;
        OpenDecision expected;
    };
    const auto facts = [](bool exists, bool directory, bool executable, bool shebang,
                          std::vector<QString> types) {
        return OpenFacts{exists, directory, executable, shebang, std::move(types)};
    };
    const std::vector<Case> cases{
        {"gone", facts(false, false, false, false, {}), OpenDecision::nothing},
        {"folder", facts(true, true, false, false, {QStringLiteral("inode/directory")}), OpenDecision::open},
        {"document", facts(true, false, false, false, {QStringLiteral("application/pdf")}),
         OpenDecision::open},
        {"execute bit", facts(true, false, true, false, {QStringLiteral("text/plain")}),
         OpenDecision::showInFileManager},
        {"shebang", facts(true, false, false, true, {QStringLiteral("text/plain")}),
         OpenDecision::showInFileManager},
        {"launcher",
         facts(true, false, false, false,
               {QStringLiteral("application/x-desktop"), QStringLiteral("text/plain")}),
         OpenDecision::showInFileManager},
        {"program by parent type",
         facts(true, false, false, false,
               {QStringLiteral("application/x-pie-executable"), QStringLiteral("application/x-executable")}),
         OpenDecision::showInFileManager},
        {"shell script", facts(true, false, false, false, {QStringLiteral("application/x-shellscript")}),
         OpenDecision::showInFileManager},
        {"windows program",
         facts(true, false, false, false, {QStringLiteral("application/x-ms-dos-executable")}),
         OpenDecision::showInFileManager},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformActions::openDecision(c.facts), c.expected) << c.what;
    }
}

TEST(OpenDecisionRule, FactsReadFromTheDiskKeepProgramsClosed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const char* name, const std::string& content, bool executable = false) {
        const QString path = folder.filePath(QLatin1String(name));
        std::ofstream{path.toStdString()} << content;
        if (executable) {
            QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        }
        return path;
    };
    const auto decide = [](const QString& path) {
        return PlatformActions::openDecision(PlatformActions::openFacts(path));
    };
    EXPECT_EQ(decide(write("notes.txt", "hello\n")), OpenDecision::open);
    EXPECT_EQ(decide(write("run.txt", "#!/bin/sh\nrm -rf ~\n")), OpenDecision::showInFileManager);
    EXPECT_EQ(decide(write("tool", "binary", true)), OpenDecision::showInFileManager);
    EXPECT_EQ(decide(write("evil.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c true\n")),
              OpenDecision::showInFileManager);
    EXPECT_EQ(decide(write("install.sh", "echo hi\n")), OpenDecision::showInFileManager);
    // A program without its execute bit is still a program.
    std::filesystem::copy_file("/bin/true", folder.filePath(QStringLiteral("copy")).toStdString());
    QFile::setPermissions(folder.filePath(QStringLiteral("copy")), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(decide(folder.filePath(QStringLiteral("copy"))), OpenDecision::showInFileManager);
    EXPECT_EQ(decide(folder.path()), OpenDecision::open);
    EXPECT_EQ(decide(folder.filePath(QStringLiteral("missing"))), OpenDecision::nothing);
}

TEST(OpenDecisionRule, AFifoIsNeverOpenedToReadItsFacts) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath(QStringLiteral("zz-pipe.txt")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto facts = std::async(std::launch::async,
                            [&] { return PlatformActions::openFacts(QString::fromStdString(fifo)); });
    if (facts.wait_for(std::chrono::seconds{20}) == std::future_status::timeout) {
        ADD_FAILURE() << "reading the facts blocked opening the FIFO";
        // Opening the writing end lets the blocked open return, so the test fails instead of hanging.
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    const PlatformActions::OpenFacts read = facts.get();
    EXPECT_TRUE(read.exists);
    EXPECT_FALSE(read.startsWithShebang);
}

TEST(OpenURLRule, OnlyWebAndMailAddressesReachTheDesktop) {
    EXPECT_FALSE(PlatformActions::openURL(QUrl{QStringLiteral("javascript:alert(1)")}));
    EXPECT_FALSE(PlatformActions::openURL(QUrl{QStringLiteral("smb://server/share")}));
    EXPECT_FALSE(PlatformActions::openURL(QUrl{QStringLiteral("/etc/passwd")}));
}

} // namespace
} // namespace sorvane
