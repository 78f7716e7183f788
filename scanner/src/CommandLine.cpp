#include <sorvane/scanner/CommandLine.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace sorvane::scanner {
namespace {

template <class Integer> std::optional<Integer> parseInteger(std::string_view text) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Threads for the walk: a thread count that is absent, empty or not a positive number leaves the
// choice to the profile. SSDs (and the page cache) serve many requests at once, so that profile
// oversubscribes the processors; a spinning disk only seeks more with more readers.
std::size_t threadCount(const char* requested, std::string_view profile, std::size_t onlineProcessors) {
    constexpr std::size_t most = 256;
    std::size_t threads = std::max<std::size_t>(onlineProcessors, 1);
    if (profile == "apfs-ssd") {
        threads *= 2;
    }
    if (requested != nullptr) {
        if (const auto value = parseInteger<std::int64_t>(requested); value && *value > 0) {
            threads = static_cast<std::size_t>(std::min<std::int64_t>(*value, most));
        }
    }
    if (profile == "external-fat-hdd") {
        threads = std::min<std::size_t>(threads, 2);
    }
    return std::min(threads, most);
}

} // namespace

std::string usageText() {
    return "Usage: sorvane-scanner --scan-id ID --target PATH --max-depth N [--continue-after-depth] "
           "[--ignore PATH]...\n"
           "       sorvane-scanner --help | --version\n"
           "Walks PATH and prints one JSON record per line: progress, partial trees, then the result.\n"
           "Reads \"pause\" and \"resume\" lines on standard input.\n"
           "Environment: RUST_SCANNER_THREADS (worker threads), DISK_SCANNER_PROFILE (apfs-ssd, "
           "external-fat-hdd).\n";
}

std::variant<ScanSettings, HelpRequest, VersionRequest>
parseCommandLine(std::span<const std::string_view> arguments, const EnvironmentLookup& environment,
                 std::size_t onlineProcessors) {
    ScanSettings settings;
    bool haveScanId = false;
    bool haveTarget = false;
    bool haveDepth = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        const auto value = [&]() -> std::string_view {
            if (index + 1 >= arguments.size()) {
                throw UsageError(std::string{argument} + " needs a value.");
            }
            return arguments[++index];
        };
        if (argument == "--help" || argument == "-h") {
            return HelpRequest{};
        }
        if (argument == "--version") {
            return VersionRequest{};
        }
        if (argument == "--scan-id") {
            settings.scanId = value();
            haveScanId = true;
        } else if (argument == "--target") {
            settings.targetPath = value();
            if (settings.targetPath.empty()) {
                throw UsageError("--target needs a non-empty path.");
            }
            // Reported as given, "." or a trailing "/" would not match the paths of its own
            // children, nor the paths the application compares it with.
            settings.targetPath = paths::standardized(settings.targetPath);
            haveTarget = true;
        } else if (argument == "--max-depth") {
            const std::string_view text = value();
            const auto depth = parseInteger<std::int64_t>(text);
            if (!depth || *depth < 0) {
                throw UsageError("--max-depth needs a whole number from 0 to 9223372036854775807, not \"" +
                                 std::string{text} + "\".");
            }
            settings.maxDepth = *depth;
            haveDepth = true;
        } else if (argument == "--continue-after-depth") {
            settings.depthPolicy = DepthPolicy::continueBelowMaxDepth;
        } else if (argument == "--ignore") {
            settings.ignoredPaths.emplace_back(value());
        } else if (argument == "--node-budget") {
            // Not in the usage text: lets tests see aggregation on small trees.
            const std::string_view text = value();
            const auto budget = parseInteger<std::uint64_t>(text);
            if (!budget || *budget == 0) {
                throw UsageError("--node-budget needs a positive whole number, not \"" + std::string{text} +
                                 "\".");
            }
            settings.nodeBudget = *budget;
        } else {
            throw UsageError("Unknown argument \"" + std::string{argument} + "\".");
        }
    }
    if (!haveScanId) {
        throw UsageError("--scan-id is missing.");
    }
    if (!haveTarget) {
        throw UsageError("--target is missing.");
    }
    if (!haveDepth) {
        throw UsageError("--max-depth is missing.");
    }
    const char* profile = environment("DISK_SCANNER_PROFILE");
    const std::string_view profileName = profile != nullptr ? profile : "";
    settings.threadCount = threadCount(environment("RUST_SCANNER_THREADS"), profileName, onlineProcessors);
    settings.entryOrder = profileName == "external-fat-hdd" ? EntryOrder::inode : EntryOrder::listing;
    return settings;
}

} // namespace sorvane::scanner
