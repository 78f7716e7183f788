#pragma once
// The duplicate walk's candidates in compact form: a fixed-size record per file, and the folder paths
// and names in text arenas, one per walk worker. A walk of several source checkouts thus costs no
// string per file; a file's path is put together only when it ends up in a set.

#include <sorvane/core/Date.h>
#include <sorvane/services/FileIdentity.h>

#include "DuplicateFileHasher.h"
#include "FolderWalker.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct CandidateRecord {
    FileIdentity identity; // as the walk saw it; its size is the candidate's size
    Date modifiedAt = distantPast;
    Date createdAt = distantPast;
    // Offsets of NUL-terminated texts in arena `arena`: the folder's path without a trailing "/"
    // (empty for the root folder) and the name.
    std::uint64_t folderAt = 0;
    std::uint64_t nameAt = 0;
    std::uint32_t linkCount = 1;
    std::uint32_t arena = 0;

    [[nodiscard]] std::uint64_t size() const noexcept { return identity.size; }
};

class DuplicateCandidateTable {
public:
    explicit DuplicateCandidateTable(std::size_t workers);

    // Before each root: the walk numbers its folders anew.
    void beginRoot();
    // Puts the entry's folder (once per folder) and name in its worker's arena and points `record` at
    // them. Called by the entry's worker only, so the arenas need no lock.
    void place(const folderwalk::Entry& entry, CandidateRecord& record);

    [[nodiscard]] std::string_view folder(const CandidateRecord& record) const;
    [[nodiscard]] std::string_view name(const CandidateRecord& record) const;
    [[nodiscard]] std::string path(const CandidateRecord& record) const;
    [[nodiscard]] DuplicateFileHasher::Location location(const CandidateRecord& record) const;

    // In walk order.
    std::vector<CandidateRecord> records;

private:
    struct Arena {
        std::string text;
        std::size_t folder = noFolder;
        std::uint64_t folderAt = 0;
    };
    static constexpr std::size_t noFolder = static_cast<std::size_t>(-1);

    [[nodiscard]] const char* text(std::uint32_t arena, std::uint64_t at) const;

    std::vector<Arena> arenas_;
};

} // namespace sorvane
