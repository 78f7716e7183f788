#pragma once
// The compact records the walk keeps per entry and per entered folder. An entry record is followed in
// memory by its NUL-terminated name; one folder's entries lie back to back in one arena block, which
// is written by the worker that read the folder and published once, after which it never changes.

#include <sorvane/scanner/FileSystemReader.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <vector>

namespace sorvane::scanner {

struct FolderRecord;
struct IgnoreNode;

// What became of a folder entry.
enum class FolderFate : std::uint8_t {
    notAFolder,
    entered,    // has a FolderRecord
    depthLimit, // at the maximum depth and not entered: incomplete and resumable
    mountPoint, // another file system: listed empty and complete
};

struct EntryRecord {
    std::uint64_t size = 0;      // 0 for a folder (its own size is not counted) and a repeated hard link
    std::uint64_t allocated = 0; // 0 for a repeated hard link; a folder's own blocks
    std::uint64_t mtimeMs = 0;
    std::uint64_t birthtimeMs = 0;
    std::uint64_t atimeMs = 0;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint16_t nameLength = 0;
    EntryKind kind = EntryKind::file;
    FolderFate fate = FolderFate::notAFolder;
    // A file with more than one name: its sizes are settled after the walk (see ParallelWalk).
    bool sharesInode = false;

    // The name starts in the record's tail padding: a record is written field by field, never
    // assigned whole, so the padding is never overwritten once the name is in it.
    static constexpr std::size_t nameOffset = sizeof(std::uint64_t) * 5 + sizeof(std::uint32_t) * 2 +
                                              sizeof(std::uint16_t) + sizeof(EntryKind) + sizeof(FolderFate) +
                                              sizeof(bool);

    [[nodiscard]] std::string_view name() const noexcept {
        return {reinterpret_cast<const char*>(this) + nameOffset, nameLength};
    }
    [[nodiscard]] char* nameBytes() noexcept { return reinterpret_cast<char*>(this) + nameOffset; }
    [[nodiscard]] bool isFolder() const noexcept { return kind == EntryKind::folder; }

    // Fills in the name (at most 65,535 bytes, the caller's check), the kind and the times, mode and
    // owner; sizes and fate are the walk's to decide.
    void describe(std::string_view entryName, const EntryStatus& status) noexcept {
        std::memcpy(nameBytes(), entryName.data(), entryName.size());
        nameBytes()[entryName.size()] = '\0';
        nameLength = static_cast<std::uint16_t>(entryName.size());
        kind = status.kind;
        mtimeMs = status.mtimeMs;
        birthtimeMs = status.birthtimeMs;
        atimeMs = status.atimeMs;
        mode = status.mode;
        uid = status.uid;
    }
    // Bytes from this record to the next one of the same block (the name is NUL-terminated).
    [[nodiscard]] static constexpr std::size_t stride(std::size_t nameLength) noexcept {
        return (nameOffset + nameLength + 1 + alignof(std::uint64_t) - 1) & ~(alignof(std::uint64_t) - 1);
    }
    [[nodiscard]] const EntryRecord* next() const noexcept {
        return reinterpret_cast<const EntryRecord*>(reinterpret_cast<const std::byte*>(this) +
                                                    stride(nameLength));
    }
    [[nodiscard]] EntryRecord* next() noexcept {
        return reinterpret_cast<EntryRecord*>(reinterpret_cast<std::byte*>(this) + stride(nameLength));
    }
};
static_assert(EntryRecord::stride(0) >= sizeof(EntryRecord));

// The identity and sizes of a file with more than one name, as one of its names saw them.
struct SharedInode {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
};

// Entry records being written, before they are copied into an arena block.
struct RecordBuffer {
    std::vector<std::byte> bytes;
    std::uint32_t count = 0;
    std::vector<SharedInode> sharedInodes; // one per record with `sharesInode`, in record order
    // Listed entries that could not be looked at (not those that vanished): their folder is incomplete.
    std::uint32_t unseen = 0;

    void clear() noexcept {
        bytes.clear();
        count = 0;
        sharedInodes.clear();
        unseen = 0;
    }
    // A fresh record with room for a name of `nameLength` bytes; valid until the next add.
    [[nodiscard]] EntryRecord* add(std::size_t nameLength) {
        const std::size_t at = bytes.size();
        bytes.resize(at + EntryRecord::stride(nameLength));
        ++count;
        return ::new (bytes.data() + at) EntryRecord{};
    }
    void append(const RecordBuffer& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        count += other.count;
        sharedInodes.insert(sharedInodes.end(), other.sharedInodes.begin(), other.sharedInodes.end());
        unseen += other.unseen;
    }
};

// Files of one folder dropped as the folder was read: below the listing threshold of that moment,
// which only rises (the total so far never exceeds the final total), so none of them could ever be
// listed on its own. Only what the folder's gathered node shows of them is kept.
struct FoldedEntries {
    std::uint32_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    std::uint64_t newestMtimeMs = 0;

    void add(const EntryRecord& entry) noexcept {
        ++count;
        size += entry.size;
        allocated += entry.allocated;
        newestMtimeMs = entry.mtimeMs > newestMtimeMs ? entry.mtimeMs : newestMtimeMs;
    }
};

// One entry of a folder, with the record of the folder it is when the walk entered it.
struct ChildEntry {
    const EntryRecord& entry;
    FolderRecord* folder; // null unless entry.fate is FolderFate::entered

    // An entered folder's are its subtree's totals, so they hold only once it is complete.
    [[nodiscard]] std::uint64_t size() const noexcept;
    [[nodiscard]] std::uint64_t allocated() const noexcept;
    [[nodiscard]] bool complete() const noexcept;
};

// The entries of one folder, in listing order; entered folders are matched up with their records,
// which the folder keeps in the same order.
struct EntryBlock {
    const EntryRecord* first = nullptr;
    std::uint32_t count = 0;
    FolderRecord* const* subfolders = nullptr;

    struct Iterator {
        const EntryRecord* record;
        std::uint32_t left;
        FolderRecord* const* subfolder;
        ChildEntry operator*() const noexcept {
            return {*record, record->fate == FolderFate::entered ? *subfolder : nullptr};
        }
        Iterator& operator++() noexcept {
            if (record->fate == FolderFate::entered) {
                ++subfolder;
            }
            if (--left != 0) {
                record = record->next();
            }
            return *this;
        }
        bool operator==(const Iterator& other) const noexcept { return left == other.left; }
    };
    [[nodiscard]] Iterator begin() const noexcept { return {first, count, subfolders}; }
    [[nodiscard]] Iterator end() const noexcept { return {nullptr, 0, nullptr}; }
};

// One folder the walk entered. Fields above the atomics are fixed when the record is made.
struct FolderRecord {
    FolderRecord* parent = nullptr;
    const EntryRecord* entry = nullptr;    // the folder's own entry (the root has one of its own)
    const IgnoreNode* ignore = nullptr;    // ignored paths below this folder, if any
    FolderRecord* runningAnchor = nullptr; // nearest ancestor-or-self whose running totals are kept
    std::uint64_t inode = 0;
    std::uint32_t depth = 0;
    bool deferred = false; // entered only after the levels above the maximum depth were done

    // Written by the worker that reads the folder, then published by `read`.
    const EntryRecord* firstEntry = nullptr;
    FolderRecord* const* subfolders = nullptr; // the entered folders among the entries, in their order
    std::uint32_t entryCount = 0;              // records kept; the folder holds `folded.count` more
    FoldedEntries folded;
    std::uint32_t subfolderCount = 0;
    bool unreadable = false;    // could not be opened: no entries at all
    bool listingFailed = false; // not listed, or its entries not looked at, in full: never complete
    std::atomic<bool> read{false};
    // Folders below still walking, plus one until this folder itself is read.
    std::atomic<std::uint32_t> pending{1};
    std::atomic<bool> complete{false};
    // Bytes walked so far under this folder, kept only for the top levels that partial trees show.
    std::atomic<std::uint64_t> runningSize{0};
    std::atomic<std::uint64_t> runningAllocated{0};

    // Summed by the worker that completes the folder (`addUpSubtree`); the walk moves the bytes of
    // files with several names to their owners once it has ended.
    std::uint64_t totalSize = 0;
    std::uint64_t totalAllocated = 0;
    std::uint32_t foldersInSubtree = 1; // this one included, so the result's build can share it out
    bool subtreeComplete = true;

    // Filled in after the walk has ended, by the result builder alone.
    std::uint32_t gatheredCount = 0; // entries too small to be listed on their own
    bool listed = false;
    std::size_t listedIndex = 0;

    // Every entry the folder holds, kept or folded.
    [[nodiscard]] std::uint32_t childCount() const noexcept { return entryCount + folded.count; }

    [[nodiscard]] EntryBlock entries() const noexcept {
        return read.load(std::memory_order_acquire) ? EntryBlock{firstEntry, entryCount, subfolders}
                                                    : EntryBlock{};
    }

    // Sums the folder's entries and its subfolders' totals: only once every subfolder is complete.
    void addUpSubtree() noexcept {
        std::uint64_t size = folded.size;
        std::uint64_t allocatedBytes = entry->allocated + folded.allocated;
        bool isComplete = !listingFailed;
        std::uint32_t folders = 1;
        for (FolderRecord* subfolder : std::span{subfolders, subfolderCount}) {
            folders += subfolder->foldersInSubtree;
        }
        for (const ChildEntry child : entries()) {
            size += child.size();
            allocatedBytes += child.allocated();
            isComplete = isComplete && child.complete();
        }
        totalSize = size;
        totalAllocated = allocatedBytes;
        foldersInSubtree = folders;
        subtreeComplete = isComplete;
    }
};

inline std::uint64_t ChildEntry::size() const noexcept {
    return folder != nullptr ? folder->totalSize : entry.size;
}

inline std::uint64_t ChildEntry::allocated() const noexcept {
    return folder != nullptr ? folder->totalAllocated : entry.allocated;
}

inline bool ChildEntry::complete() const noexcept {
    switch (entry.fate) {
    case FolderFate::entered:
        return folder->subtreeComplete;
    case FolderFate::depthLimit:
        return false;
    default:
        return true;
    }
}

} // namespace sorvane::scanner
