#pragma once
// Fake scanner helpers for the client tests: small shell scripts written by the test, the records they
// print, and a settings folder of the test's own.

#include <sorvane/testsupport/TemporaryFolder.h>

#include <QSettings>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScannerRecord.h>
#include <sstream>
#include <string>

namespace sorvane::testsupport {

inline ScanProgress progressOf(const std::string& scanId, const std::string& currentPath) {
    return ScanProgress{scanId, 3, 2, 1000, currentPath, false, false};
}

inline ScanResult resultOf(const std::string& scanId, std::uint64_t totalSize = 4096) {
    ScanResult result;
    result.scanId = scanId;
    result.targetPath = "/target";
    result.root = TreeNode{"target",
                           "/target",
                           NodeKind::dir,
                           totalSize,
                           totalSize,
                           FileCategory::other,
                           1700000000000,
                           std::nullopt,
                           std::nullopt,
                           0,
                           501,
                           true,
                           false,
                           0,
                           TreeNodeList{},
                           std::nullopt,
                           std::nullopt};
    result.totalSize = totalSize;
    result.totalAllocated = totalSize;
    result.scannedAt = 1700000000000;
    return result;
}

inline std::string progressLine(const std::string& scanId, const std::string& currentPath) {
    return json::encodeScannerRecord(
        {ScannerRecord::RecordKind::progress, progressOf(scanId, currentPath), std::nullopt});
}

inline std::string resultLine(const ScanResult& result) {
    return json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result});
}

inline std::string snapshotLine(const std::optional<ScanResult>& result) {
    return json::encodeScannerRecord({ScannerRecord::RecordKind::snapshot, std::nullopt, result});
}

// The whole content of a file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

// A temporary folder that holds this test's settings (QSettings write below it, not to the user's).
class SettingsFolder {
public:
    SettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((root() / "settings").string()));
    }

    [[nodiscard]] std::filesystem::path root() const { return folder_.path(); }

private:
    testfolders::TemporaryFolder folder_;
};

// A settings folder that also holds fake helpers and their data files.
class FakeScannerFolder : public SettingsFolder {
public:
    FakeScannerFolder() { std::filesystem::create_directories(root() / "bundle"); }

    [[nodiscard]] std::string bundleHelper() const {
        return (root() / "bundle" / "sorvane-scanner").string();
    }
    [[nodiscard]] std::string installedHelper() const {
        return (root() / "libexec" / "sorvane-scanner").string();
    }

    // Writes a data file and returns its path.
    std::string writeData(const std::string& name, const std::string& content) const {
        const auto path = root() / name;
        testfolders::writeText(path, content);
        return path.string();
    }

    // Writes an executable /bin/sh script with `body` at `path` (the bundle location by default).
    std::string writeScript(const std::string& body, std::string path = {}) const {
        if (path.empty()) {
            path = bundleHelper();
        }
        std::filesystem::create_directories(std::filesystem::path{path}.parent_path());
        testfolders::writeText(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        return path;
    }
};

} // namespace sorvane::testsupport
