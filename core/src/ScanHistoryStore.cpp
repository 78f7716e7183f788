#include "RecentScanCodec.h"

#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScanHistoryStore.h>
#include <sorvane/core/SnapshotComparator.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/core/UserFolders.h>

#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sorvane {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\u201c" + path.string() + "\u201d";
}

[[noreturn]] void throwReadError(const std::filesystem::path& path, int error) {
    throw Error{"Could not read " + quoted(path) + ": " + std::system_category().message(error) + "."};
}

// The whole file followed by `json::decodePadding` zero bytes (not counted in the returned size's
// meaning: the caller decodes `size() - decodePadding` bytes); absent when no file exists there.
std::optional<std::string> readPadded(const std::filesystem::path& path) {
    const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (!fd) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwReadError(path, errno);
    }
    struct stat status {};
    std::size_t capacity = 1U << 16U;
    if (::fstat(fd.get(), &status) == 0 && status.st_size > 0) {
        capacity = static_cast<std::size_t>(status.st_size) + 1;
    }
    std::string content(capacity, '\0');
    std::size_t length = 0;
    while (true) {
        if (length == content.size()) {
            content.resize(content.size() * 2);
        }
        const ssize_t count = ::read(fd.get(), content.data() + length, content.size() - length);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwReadError(path, errno);
        }
        if (count == 0) {
            break;
        }
        length += static_cast<std::size_t>(count);
    }
    content.resize(length + json::decodePadding, '\0');
    return content;
}

// Runs a decoder on a padded file and names the file in its error.
template <class Decode>
auto decodeFile(const std::string& padded, const std::filesystem::path& path, std::string_view what,
                Decode decode) {
    try {
        return decode(std::string_view{padded.data(), padded.size() - json::decodePadding});
    } catch (const Error& error) {
        throw Error{std::string{what} + " " + quoted(path) + " is damaged and cannot be read (" +
                    error.what() + ")."};
    }
}

bool keepsInFileName(std::string_view character) {
    if (character == "-" || character == "_") {
        return true;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(character.data());
    std::int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(bytes, offset, static_cast<std::int32_t>(character.size()), first);
    return first >= 0 && (u_hasBinaryProperty(first, UCHAR_ALPHABETIC) != 0 ||
                          u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE);
}

// One output character per character of the identifier: letters, numbers, "-" and "_" are kept, any
// other character becomes "-", so an identifier can never name a path outside the snapshots folder.
std::string safeFileName(std::string_view id) {
    std::string stem;
    stem.reserve(id.size());
    for (const std::string_view character : text::characters(id)) {
        if (keepsInFileName(character)) {
            stem += character;
        } else {
            stem += '-';
        }
    }
    return stem;
}

} // namespace

std::filesystem::path ScanHistoryStore::defaultBaseURL() {
    return std::filesystem::path{userfolders::applicationSupport()} / "Sorvane" / "ScanHistory";
}

ScanHistoryStore::ScanHistoryStore(std::filesystem::path baseURL)
    : baseURL_(std::move(baseURL))
    , indexURL_(baseURL_ / "recents.json")
    , snapshotsURL_(baseURL_ / "snapshots") {}

std::vector<RecentScan> ScanHistoryStore::loadRecentScans() const {
    return readIndex();
}

void ScanHistoryStore::save(const ScanResult& result) {
    ensureDirectories();
    const RecentScan entry = RecentScan::from(result);
    // Streamed: a large tree is never held a second time as text.
    atomicfile::writeAtomically(snapshotURL(result.scanId), [&result](const atomicfile::ChunkSink& sink) {
        json::writeSnapshot(result, sink);
    });

    std::vector<RecentScan> scans{entry};
    for (RecentScan& older : readIndex()) {
        if (older.id != result.scanId) {
            scans.push_back(std::move(older));
        }
    }
    if (scans.size() > maxRecentScans) {
        for (auto trimmed = scans.begin() + maxRecentScans; trimmed != scans.end(); ++trimmed) {
            std::error_code ignored;
            std::filesystem::remove(snapshotURL(trimmed->id), ignored);
        }
        scans.resize(maxRecentScans);
    }
    writeIndex(scans);
}

std::optional<ScanResult> ScanHistoryStore::loadResult(std::string_view id) const {
    const std::filesystem::path path = snapshotURL(id);
    const std::optional<std::string> padded = readPadded(path);
    if (!padded) {
        return std::nullopt;
    }
    return decodeFile(*padded, path, "The saved scan", json::decodeScanResultPadded);
}

std::optional<ScanResult>
ScanHistoryStore::loadMostRecentResult(std::string_view targetPath,
                                       std::optional<std::string_view> excludingScanId) const {
    const std::string target = SnapshotComparator::normalizePath(targetPath);
    for (const RecentScan& scan : readIndex()) {
        if (SnapshotComparator::normalizePath(scan.targetPath) != target ||
            (excludingScanId && scan.id == *excludingScanId)) {
            continue;
        }
        // Only the newest entry of the folder decides; older ones are not tried.
        return loadResult(scan.id);
    }
    return std::nullopt;
}

void ScanHistoryStore::deleteScan(std::string_view id) {
    std::vector<RecentScan> scans = readIndex();
    std::erase_if(scans, [id](const RecentScan& scan) { return scan.id == id; });
    ensureDirectories();
    writeIndex(scans);
    std::error_code ignored;
    std::filesystem::remove(snapshotURL(id), ignored);
}

void ScanHistoryStore::ensureDirectories() const {
    std::error_code error;
    std::filesystem::create_directories(snapshotsURL_, error);
    if (error) {
        throw Error{"Could not create the folder " + quoted(snapshotsURL_) + ": " + error.message() + "."};
    }
}

std::filesystem::path ScanHistoryStore::snapshotURL(std::string_view id) const {
    return snapshotsURL_ / (safeFileName(id) + ".json");
}

std::vector<RecentScan> ScanHistoryStore::readIndex() const {
    const std::optional<std::string> padded = readPadded(indexURL_);
    if (!padded) {
        return {};
    }
    return decodeFile(*padded, indexURL_, "The list of recent scans", json::decodeRecentScansPadded);
}

void ScanHistoryStore::writeIndex(const std::vector<RecentScan>& scans) const {
    atomicfile::writeAtomically(indexURL_, json::encodeRecentScans(scans));
}

} // namespace sorvane
