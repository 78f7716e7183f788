#include "RustScannerRun.h"

#include <cstdlib>
#include <filesystem>
#include <sorvane/core/Paths.h>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/RustScannerError.h>
#include <sorvane/services/platform/UserDefaults.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace sorvane {
namespace {

constexpr std::string_view helperName = "sorvane-scanner";

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// "ignoredPaths" as Settings stored it, read at every scan so that a change applies to the next one.
std::vector<std::string> ignoredPaths() {
    std::vector<std::string> paths;
    for (const QString& path : platform::UserDefaults::stringList(QStringLiteral("ignoredPaths"))) {
        paths.push_back(path.toStdString());
    }
    return paths;
}

std::vector<std::string> scannerArguments(const std::string& scanId, const std::string& targetPath,
                                          const ScanOptions& options,
                                          const std::vector<std::string>& ignored) {
    std::vector<std::string> arguments{"--scan-id", scanId,        "--target",
                                       targetPath,  "--max-depth", std::to_string(options.maxDepth)};
    if (options.continueAfterInitialDepth) {
        arguments.emplace_back("--continue-after-depth");
    }
    for (const auto& path : ignored) {
        if (!path.empty()) {
            arguments.emplace_back("--ignore");
            arguments.push_back(path);
        }
    }
    return arguments;
}

// This process's environment, with the variables the options call for set; unused ones pass through.
std::vector<std::string> scannerEnvironment(const ScanOptions& options) {
    std::vector<std::pair<std::string_view, std::string>> overrides;
    if (options.maxThreads && *options.maxThreads > 0) {
        overrides.emplace_back("RUST_SCANNER_THREADS", std::to_string(*options.maxThreads));
    }
    if (options.profileName && !options.profileName->empty()) {
        overrides.emplace_back("DISK_SCANNER_PROFILE", *options.profileName);
    }
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text{*entry};
        const std::string_view name = text.substr(0, text.find('='));
        if (std::none_of(overrides.begin(), overrides.end(),
                         [&](const auto& item) { return item.first == name; })) {
            environment.emplace_back(text);
        }
    }
    for (const auto& [name, value] : overrides) {
        environment.push_back(std::string{name} + "=" + value);
    }
    return environment;
}

} // namespace

RustScannerClient::Locations RustScannerClient::Locations::standard() {
    std::error_code error;
    const std::string executableFolder{
        paths::deletingLastComponent(std::filesystem::read_symlink("/proc/self/exe", error).string())};
    Locations locations;
    if (!error && !executableFolder.empty()) {
        locations.bundle = {
            paths::appending(executableFolder, helperName),
            paths::standardized(paths::appending(executableFolder, "../libexec/sorvane/sorvane-scanner"))};
    }
#ifdef SORVANE_DEVELOPMENT_SCANNER
    locations.development = SORVANE_DEVELOPMENT_SCANNER;
#endif
    return locations;
}

RustScannerClient::RustScannerClient(std::shared_ptr<ScannerProcessController> controller,
                                     Locations locations, std::chrono::milliseconds terminationGracePeriod)
    : controller_(std::move(controller))
    , locations_(std::move(locations))
    , terminationGracePeriod_(terminationGracePeriod) {}

std::vector<std::string> RustScannerClient::scannerCandidates() const {
    std::vector<std::string> candidates = locations_.bundle;
    if (const char* override = std::getenv("DISK_SCANNER_RUST_BIN");
        override != nullptr && *override != '\0') {
        candidates.emplace_back(override);
    }
    if (locations_.development) {
        candidates.push_back(*locations_.development);
    }
    return candidates;
}

std::string RustScannerClient::scannerBinaryURL() const {
    auto candidates = scannerCandidates();
    for (const auto& candidate : candidates) {
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    throw RustScannerError::scannerNotFound(std::move(candidates));
}

ScanResult RustScannerClient::scan(const std::string& scanId, const std::string& targetPath,
                                   const ScanOptions& options, const ProgressCallback& onProgress,
                                   const SnapshotCallback& onSnapshot, std::stop_token stop) {
    RustScannerRunRequest request;
    request.launch.executable = scannerBinaryURL();
    request.token = ScannerProcessController::makeToken();
    controller_->claim(request.token);
    request.launch.arguments = scannerArguments(scanId, targetPath, options, ignoredPaths());
    request.launch.environment = scannerEnvironment(options);
    request.terminationGracePeriod = terminationGracePeriod_;
    // The cancellation handler: runs at once when the caller is already cancelled.
    const std::stop_callback terminateOnStop{
        stop, [this, token = request.token] { controller_->terminate(token); }};
    return runScanner(*controller_, request, onProgress, onSnapshot, stop);
}

void RustScannerClient::pauseScan() {
    controller_->send("pause");
}

void RustScannerClient::resumeScan() {
    controller_->send("resume");
}

void RustScannerClient::cancelScan() {
    controller_->terminate(std::nullopt);
}

} // namespace sorvane
