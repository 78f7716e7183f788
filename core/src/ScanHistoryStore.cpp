#include "RecentScanCodec.h"

#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/JsonCompactor.h>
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

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

namespace sorvane {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\u201c" + path.string() + "\u201d";
}

[[noreturn]] void throwReadError(const std::filesystem::path& path, int error) {
    throw Error{"Could not read " + quoted(path) + ": " + std::system_category().message(error) + "."};
}

// A whole JSON file, compacted as it is read, followed by `json::decodePadding` readable bytes for the
// zero-copy decoders. Snapshots are pretty printed, and the parser's working memory grows with the
// size of its input: dropping the indentation halves both. The buffer is left uninitialised, since
// writing into it is its first touch.
class CompactedJsonFile {
public:
    // Absent when no file exists at the path; other failures throw.
    [[nodiscard]] static std::optional<CompactedJsonFile> read(const std::filesystem::path& path) {
        const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
        if (!fd) {
            if (errno == ENOENT) {
                return std::nullopt;
            }
            throwReadError(path, errno);
        }
        struct stat status {};
        CompactedJsonFile file;
        file.reserve(::fstat(fd.get(), &status) == 0 && status.st_size > 0
                         ? static_cast<std::size_t>(status.st_size) + 1
                         : chunkSize);
        const auto chunk = std::make_unique_for_overwrite<char[]>(chunkSize);
        JsonCompactor compactor;
        while (true) {
            const ssize_t count = ::read(fd.get(), chunk.get(), chunkSize);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throwReadError(path, errno);
            }
            if (count == 0) {
                break;
            }
            const auto length = static_cast<std::size_t>(count);
            if (file.capacity_ - file.size_ < length + 1) {
                file.reserve(std::max(file.capacity_ * 2, file.size_ + length + 1));
            }
            char* const start = file.bytes_.get() + file.size_;
            file.size_ += static_cast<std::size_t>(compactor.feed({chunk.get(), length}, start) - start);
        }
        std::fill_n(file.bytes_.get() + file.size_, json::decodePadding, '\0');
        return file;
    }

    [[nodiscard]] std::string_view text() const noexcept { return {bytes_.get(), size_}; }

private:
    static constexpr std::size_t chunkSize = std::size_t{1} << 20U;

    void reserve(std::size_t capacity) {
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity + json::decodePadding);
        std::copy_n(bytes_.get(), size_, bytes.get());
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0; // excluding the padding
};

// Runs a decoder on a file and names the file in its error.
template <class Decode>
auto decodeFile(const CompactedJsonFile& file, const std::filesystem::path& path, std::string_view what,
                Decode decode) {
    try {
        return decode(file.text());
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
    const std::optional<CompactedJsonFile> padded = CompactedJsonFile::read(path);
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
    const std::optional<CompactedJsonFile> padded = CompactedJsonFile::read(indexURL_);
    if (!padded) {
        return {};
    }
    return decodeFile(*padded, indexURL_, "The list of recent scans", json::decodeRecentScansPadded);
}

void ScanHistoryStore::writeIndex(const std::vector<RecentScan>& scans) const {
    atomicfile::writeAtomically(indexURL_, json::encodeRecentScans(scans));
}

} // namespace sorvane
