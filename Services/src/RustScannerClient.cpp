#include "RustScannerRun.h"

#include <cstdlib>
#include <filesystem>
#include <sorvane/core/Paths.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/services/Logging.h>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/RustScannerError.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace sorvane {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The ignored folders as Settings stored them, read at every scan so that a change applies to the next.
std::vector<std::string> ignoredPaths() {
    std::vector<std::string> paths;
    for (const QString& path : AppSettings::ignoredPaths()) {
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

RustScannerClient::Locations RustScannerClient::Locations::forExecutable(std::string_view executable,
                                                                         const DevelopmentBuild& build) {
    Locations locations;
    const std::string_view executableFolder = paths::deletingLastComponent(executable);
    if (executable.empty() || executableFolder.empty()) {
        return locations;
    }
    locations.bundle = {
        paths::standardized(paths::appending(executableFolder, "../libexec/sorvane/sorvane-scanner"))};
    // Only a program that runs from inside the build tree takes that tree's helper: the same binary
    // installed elsewhere must never run whatever someone puts at a path of the build machine.
    if (build.tree && build.helper &&
        paths::standardized(executable).starts_with(paths::standardized(*build.tree) + "/")) {
        locations.development = *build.helper;
    }
    return locations;
}

RustScannerClient::Locations RustScannerClient::Locations::standard() {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
    DevelopmentBuild build;
#if defined(SORVANE_DEVELOPMENT_BUILD_TREE) && defined(SORVANE_DEVELOPMENT_SCANNER)
    build = {SORVANE_DEVELOPMENT_BUILD_TREE, SORVANE_DEVELOPMENT_SCANNER};
#endif
    return forExecutable(error ? std::string{} : executable, build);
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
    RustScannerError notFound = RustScannerError::scannerNotFound(std::move(candidates));
    qCWarning(scannerLog, "%s", notFound.what());
    throw notFound;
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
    try {
        return runScanner(*controller_, request, onProgress, onSnapshot, stop);
    } catch (const RustScannerError& error) {
        qCWarning(scannerLog, "scan of %s failed: %s", targetPath.c_str(), error.what());
        throw;
    }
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
