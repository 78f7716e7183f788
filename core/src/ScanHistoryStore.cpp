#include "RecentScanCodec.h"

#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/FileLock.h>
#include <sorvane/core/JsonCompactor.h>
#include <sorvane/core/PrivateFolders.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScanHistoryStore.h>
#include <sorvane/core/SnapshotComparator.h>
#include <sorvane/core/StoredFile.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UserFolders.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace sorvane {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\u201c" + path.string() + "\u201d";
}

// A whole JSON file, compacted as it is read, followed by `json::decodePadding` readable bytes for the
// zero-copy decoders. Snapshots are pretty printed, and the parser's working memory grows with the
// size of its input: dropping the indentation halves both. The buffer is left uninitialised, since
// writing into it is its first touch.
class CompactedJsonFile {
public:
    // Absent when no file exists at the path; other failures, more than `maxBytes` included, throw.
    [[nodiscard]] static std::optional<CompactedJsonFile> read(const std::filesystem::path& path,
                                                               std::uint64_t maxBytes) {
        std::optional<StoredFile> stored = StoredFile::open(path, maxBytes);
        if (!stored) {
            return std::nullopt;
        }
        CompactedJsonFile file;
        file.reserve(stored->size() > 0 ? static_cast<std::size_t>(stored->size()) + 1 : chunkSize);
        const auto chunk = std::make_unique_for_overwrite<char[]>(chunkSize);
        JsonCompactor compactor;
        while (const std::size_t length = stored->read(chunk.get(), chunkSize)) {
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
    , snapshotsURL_(baseURL_ / "snapshots")
    , lockURL_(baseURL_ / "recents.json.lock") {}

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

    const std::scoped_lock inProcess{indexChange_};
    const FileLock acrossProcesses{lockURL_};
    std::vector<RecentScan> scans{entry};
    for (RecentScan& older : readIndex()) {
        if (older.id != result.scanId) {
            scans.push_back(std::move(older));
        }
    }
    std::vector<RecentScan> trimmed;
    if (scans.size() > maxRecentScans) {
        trimmed.assign(std::make_move_iterator(scans.begin() + maxRecentScans),
                       std::make_move_iterator(scans.end()));
        scans.resize(maxRecentScans);
    }
    // The index first: a save killed in between leaves stray snapshots, never entries without one.
    writeIndex(scans);
    for (const RecentScan& scan : trimmed) {
        std::error_code ignored;
        std::filesystem::remove(snapshotURL(scan.id), ignored);
    }
    removeStrayFiles(scans);
}

std::optional<ScanResult> ScanHistoryStore::loadResult(std::string_view id) const {
    const std::filesystem::path path = snapshotURL(id);
    const std::optional<CompactedJsonFile> padded = CompactedJsonFile::read(path, maxSnapshotBytes);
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
    ensureDirectories(); // the lock file lives in the base folder
    const std::scoped_lock inProcess{indexChange_};
    const FileLock acrossProcesses{lockURL_};
    std::vector<RecentScan> scans = readIndex();
    std::erase_if(scans, [id](const RecentScan& scan) { return scan.id == id; });
    writeIndex(scans);
    std::error_code ignored;
    std::filesystem::remove(snapshotURL(id), ignored);
}

void ScanHistoryStore::ensureDirectories() const {
    privatefolders::create(snapshotsURL_);
}

std::filesystem::path ScanHistoryStore::snapshotURL(std::string_view id) const {
    return snapshotsURL_ / (safeFileName(id) + ".json");
}

std::vector<RecentScan> ScanHistoryStore::readIndex() const {
    const std::optional<CompactedJsonFile> padded = CompactedJsonFile::read(indexURL_, maxIndexBytes);
    if (!padded) {
        return {};
    }
    return decodeFile(*padded, indexURL_, "The list of recent scans", json::decodeRecentScansPadded);
}

void ScanHistoryStore::writeIndex(const std::vector<RecentScan>& scans) const {
    atomicfile::writeAtomically(indexURL_, json::encodeRecentScans(scans));
}

// Runs with the index lock held, so `scans` is the index as it stands.
void ScanHistoryStore::removeStrayFiles(const std::vector<RecentScan>& scans) const {
    std::unordered_set<std::string> named;
    for (const RecentScan& scan : scans) {
        named.insert(snapshotURL(scan.id).filename().string());
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    std::filesystem::directory_iterator entry{snapshotsURL_, error};
    for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        std::error_code ignored;
        if (path.extension() == ".json" && !named.contains(path.filename().string()) &&
            entry->is_regular_file(ignored) && now - entry->last_write_time(ignored) >= strayFileAge &&
            !ignored) {
            std::filesystem::remove(path, ignored);
        }
    }
    atomicfile::removeStaleTemporaryFiles(snapshotsURL_, strayFileAge);
    atomicfile::removeStaleTemporaryFiles(baseURL_, strayFileAge);
}

} // namespace sorvane
