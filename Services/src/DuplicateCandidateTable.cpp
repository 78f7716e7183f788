/*
 * Stores the duplicate walk's candidates compactly and gives them back by index. During the walk,
 * place() puts names into per-worker arenas, and push_back() copies them into chunks and the
 * shared folder text. finishWalk() then frees the arenas; from there on records, names and paths
 * are read from the chunks until releaseChunk() returns their memory. Text is referred to by
 * offset, not pointer, because the buffers may move as they grow.
 */
#include "DuplicateCandidateTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace sorvane {
namespace {

// Records lie in raw mapped bytes that are discarded without running destructors, which only such
// types allow.
static_assert(std::is_trivially_copyable_v<CandidateRecord> &&
              std::is_trivially_destructible_v<CandidateRecord>);

// Room for names of 255 bytes, the usual limit, on average; a chunk of longer ones grows its names.
constexpr std::size_t namesPerChunk = DuplicateCandidateTable::chunkRecords * 256;

} // namespace

DuplicateCandidateTable::DuplicateCandidateTable(std::size_t workers)
    : arenas_(workers) {}

// Folder numbers repeat from root to root, so a number left over from the last root could pass for
// the current folder. The texts stay, and with them the offsets already handed out.
void DuplicateCandidateTable::beginRoot() {
    for (Arena& arena : arenas_) {
        arena.folder = noFolder;
    }
}

void DuplicateCandidateTable::place(const folderwalk::Entry& entry, WalkedCandidate& walked) {
    Arena& arena = arenas_.at(entry.worker);
    if (arena.folder != entry.folder) {
        std::string_view folder = entry.folderPath;
        // path() puts the "/" back: "/home/" is stored as "/home", and "/" as an empty text, which
        // gives "/name" rather than "//name".
        while (!folder.empty() && folder.back() == '/') {
            folder.remove_suffix(1);
        }
        arena.folder = entry.folder;
        arena.folderAt = arena.text.size();
        arena.text.append(folder).push_back('\0');
    }
    walked.worker = entry.worker;
    walked.folderAt = arena.folderAt;
    walked.nameAt = arena.text.size();
    arena.text.append(entry.name).push_back('\0');
}

std::string DuplicateCandidateTable::walkedPath(const WalkedCandidate& walked) const {
    const std::string& text = arenas_[walked.worker].text;
    return std::string{text.c_str() + walked.folderAt} + '/' + (text.c_str() + walked.nameAt);
}

void DuplicateCandidateTable::push_back(WalkedCandidate&& walked) {
    // Starts a chunk for candidates 0, 1024, 2048 and so on, which lets an index be split by
    // division and remainder.
    if (size_ % chunkRecords == 0) {
        chunks_.push_back(
            {MappedBuffer{chunkRecords * sizeof(CandidateRecord)}, MappedBuffer{namesPerChunk}, 0});
    }
    const std::string& text = arenas_[walked.worker].text;
    // Arenas are one per worker thread and far below 2^56 bytes, so one number names a folder.
    const std::uint64_t arenaFolder = (std::uint64_t{walked.worker} << 56U) | walked.folderAt;
    if (arenaFolder != lastArenaFolder_) {
        // The current end of the folder text is stored only for a folder not seen before; a known
        // one gives back its earlier offset.
        const auto [copied, isNew] = copiedFolders_.try_emplace(arenaFolder, folders_.size());
        if (isNew) {
            folders_.append(text.c_str() + walked.folderAt).push_back('\0');
        }
        lastArenaFolder_ = arenaFolder;
        lastFolderAt_ = copied->second;
    }
    Chunk& chunk = chunks_.back();
    const std::string_view name{text.c_str() + walked.nameAt};
    if (chunk.names.size() - chunk.namesUsed < name.size() + 1) {
        // Doubles the room, or takes exactly what is needed if one name exceeds even that. Only
        // the used bytes are copied; the rest must read as zero, since the terminators are never
        // written.
        MappedBuffer grown{std::max(2 * chunk.names.size(), chunk.namesUsed + name.size() + 1)};
        std::memcpy(grown.data(), chunk.names.data(), chunk.namesUsed);
        chunk.names = std::move(grown);
    }
    std::memcpy(chunk.names.data() + chunk.namesUsed, name.data(), name.size()); // the NUL is there
    walked.record.folderAt = lastFolderAt_;
    walked.record.nameAt = static_cast<std::uint32_t>(chunk.namesUsed);
    chunk.namesUsed += name.size() + 1;
    auto* records = reinterpret_cast<CandidateRecord*>(chunk.records.data());
    // Begins the record's lifetime in the mapped memory, which so far holds plain bytes. It comes
    // after both offsets are set, as the record is copied here.
    std::construct_at(records + size_ % chunkRecords, walked.record);
    ++size_;
}

void DuplicateCandidateTable::finishWalk() {
    // Assigned new values: assigning {} would keep the lists' capacity.
    arenas_ = std::vector<Arena>{};
    copiedFolders_ = std::unordered_map<std::uint64_t, std::uint64_t>{};
    folders_.shrink_to_fit();
}

const CandidateRecord& DuplicateCandidateTable::operator[](std::size_t index) const {
    const auto* records =
        reinterpret_cast<const CandidateRecord*>(chunks_[index / chunkRecords].records.data());
    return records[index % chunkRecords];
}

CandidateRecord& DuplicateCandidateTable::operator[](std::size_t index) {
    auto* records = reinterpret_cast<CandidateRecord*>(chunks_[index / chunkRecords].records.data());
    return records[index % chunkRecords];
}

const char* DuplicateCandidateTable::nameText(std::size_t index) const {
    return reinterpret_cast<const char*>(chunks_[index / chunkRecords].names.data()) + (*this)[index].nameAt;
}

// The view points into the folder text, so a later push_back or finishWalk may leave it dangling.
std::string_view DuplicateCandidateTable::folder(std::size_t index) const {
    return folders_.c_str() + (*this)[index].folderAt;
}

std::string_view DuplicateCandidateTable::name(std::size_t index) const {
    return nameText(index);
}

std::string DuplicateCandidateTable::path(std::size_t index) const {
    const std::string_view folderPath = folder(index);
    const std::string_view fileName = name(index);
    std::string path;
    path.reserve(folderPath.size() + 1 + fileName.size());
    path.append(folderPath).append(1, '/').append(fileName);
    return path;
}

DuplicateFileHasher::Location DuplicateCandidateTable::location(std::size_t index) const {
    return {folder(index), nameText(index)};
}

// The chunk keeps its place in the list, so the indexes of the other candidates still lead to the
// right chunk. Folder paths are shared between chunks and stay.
void DuplicateCandidateTable::releaseChunk(std::size_t chunk) {
    chunks_[chunk].records.discard();
    chunks_[chunk].names.discard();
}

} // namespace sorvane
