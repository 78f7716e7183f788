#pragma once
// The duplicate walk's candidates in compact form, in walk order: fixed-size records in chunks of
// mapped memory, each chunk with its files' names, and the folder paths in one text. A walk of several
// source checkouts thus costs no string per file, a file's path is put together only when it ends up
// in a set, and the groups are built while the chunks are given back one by one.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileIdentity.h>

#include "DuplicateFileHasher.h"
#include "FolderWalker.h"
#include "MappedBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane {

struct CandidateRecord {
    FileIdentity identity;       // as the walk saw it; its size is the candidate's size
    std::uint64_t allocated = 0; // bytes on disk
    Date modifiedAt = distantPast;
    Date createdAt = distantPast;
    std::uint64_t folderAt = 0; // its folder's path in the table's folder text
    std::uint32_t nameAt = 0;   // its name in its chunk's names
    std::uint32_t linkCount = 1;
    // Its place in the result once it is known to be in a set.
    std::uint32_t group = noGroup;
    std::uint32_t rank = 0;

    static constexpr std::uint32_t noGroup = static_cast<std::uint32_t>(-1);

    [[nodiscard]] std::uint64_t size() const noexcept { return identity.size; }
};

// A record as the walk hands it over: its folder and name still lie in its worker's arena.
struct WalkedCandidate {
    CandidateRecord record;
    std::uint64_t folderAt = 0;
    std::uint64_t nameAt = 0;
    std::size_t worker = 0;
};

class DuplicateCandidateTable {
public:
    // Small, so that the chunks being read while the groups are built hold little besides the result.
    static constexpr std::size_t chunkRecords = 1024;

    explicit DuplicateCandidateTable(std::size_t workers);

    // While walking. The walk numbers its folders anew for each root.
    void beginRoot();
    // Puts the entry's folder (once per folder) and name in its worker's arena. Called by the entry's
    // worker only, so the arenas need no lock.
    void place(const folderwalk::Entry& entry, WalkedCandidate& walked);
    [[nodiscard]] std::string walkedPath(const WalkedCandidate& walked) const;
    // Appends the next candidate in walk order, the walk's output.
    void push_back(WalkedCandidate&& walked);
    // The arenas have served once the walk has handed everything over.
    void finishWalk();

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] const CandidateRecord& operator[](std::size_t index) const;
    [[nodiscard]] CandidateRecord& operator[](std::size_t index);
    [[nodiscard]] std::string_view folder(std::size_t index) const;
    [[nodiscard]] std::string_view name(std::size_t index) const;
    [[nodiscard]] std::string path(std::size_t index) const;
    [[nodiscard]] DuplicateFileHasher::Location location(std::size_t index) const;

    // Candidates [chunk * chunkRecords, (chunk + 1) * chunkRecords) share a chunk; once released,
    // none of them may be read again. Their memory goes back at once; its addresses with the table.
    [[nodiscard]] std::size_t chunkCount() const noexcept { return chunks_.size(); }
    void releaseChunk(std::size_t chunk);

private:
    struct Arena {
        std::string text; // NUL-terminated folder paths and names
        std::size_t folder = noFolder;
        std::uint64_t folderAt = 0;
    };
    struct Chunk {
        MappedBuffer records;
        MappedBuffer names;
        std::size_t namesUsed = 0;
    };
    static constexpr std::size_t noFolder = static_cast<std::size_t>(-1);

    [[nodiscard]] const char* nameText(std::size_t index) const;

    std::vector<Arena> arenas_;
    std::vector<Chunk> chunks_;
    std::string folders_; // NUL-terminated paths without a trailing "/" (empty for the root folder)
    std::size_t size_ = 0;
    // Where each folder of the arenas went in `folders_`, by arena and offset: a folder's files come
    // in runs broken by its subfolders' files.
    std::unordered_map<std::uint64_t, std::uint64_t> copiedFolders_;
    // The last folder looked up there: most files follow one of their folder.
    std::uint64_t lastArenaFolder_ = static_cast<std::uint64_t>(-1);
    std::uint64_t lastFolderAt_ = 0;
};

} // namespace sorvane
