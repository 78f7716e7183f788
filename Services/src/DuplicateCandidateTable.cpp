#include "DuplicateCandidateTable.h"

namespace sorvane {

DuplicateCandidateTable::DuplicateCandidateTable(std::size_t workers)
    : arenas_(workers) {}

void DuplicateCandidateTable::beginRoot() {
    for (Arena& arena : arenas_) {
        arena.folder = noFolder;
    }
}

void DuplicateCandidateTable::place(const folderwalk::Entry& entry, CandidateRecord& record) {
    Arena& arena = arenas_.at(entry.worker);
    if (arena.folder != entry.folder) {
        std::string_view folder = entry.folderPath;
        while (!folder.empty() && folder.back() == '/') {
            folder.remove_suffix(1);
        }
        arena.folder = entry.folder;
        arena.folderAt = arena.text.size();
        arena.text.append(folder).push_back('\0');
    }
    record.arena = static_cast<std::uint32_t>(entry.worker);
    record.folderAt = arena.folderAt;
    record.nameAt = arena.text.size();
    arena.text.append(entry.name).push_back('\0');
}

const char* DuplicateCandidateTable::text(std::uint32_t arena, std::uint64_t at) const {
    return arenas_[arena].text.c_str() + at;
}

std::string_view DuplicateCandidateTable::folder(const CandidateRecord& record) const {
    return text(record.arena, record.folderAt);
}

std::string_view DuplicateCandidateTable::name(const CandidateRecord& record) const {
    return text(record.arena, record.nameAt);
}

std::string DuplicateCandidateTable::path(const CandidateRecord& record) const {
    const std::string_view folderPath = folder(record);
    const std::string_view fileName = name(record);
    std::string path;
    path.reserve(folderPath.size() + 1 + fileName.size());
    path.append(folderPath).append(1, '/').append(fileName);
    return path;
}

DuplicateFileHasher::Location DuplicateCandidateTable::location(const CandidateRecord& record) const {
    return {folder(record), text(record.arena, record.nameAt)};
}

} // namespace sorvane
