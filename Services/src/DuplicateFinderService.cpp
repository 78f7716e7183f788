#include <sorvane/core/Error.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/DuplicateFinderService.h>

#include "DuplicateCandidateTable.h"
#include "DuplicateFileHasher.h"
#include "FileTimestamps.h"
#include "FolderWalker.h"
#include "ParallelSort.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <exception>
#include <mutex>
#include <numeric>
#include <span>
#include <stdexcept>
#include <thread>
#include <limits>
#include <tuple>
#include <unordered_set>

namespace sorvane {
namespace {

using Candidate = DuplicateFinderService::Candidate;
using Candidates = DuplicateFinderService::Candidates;
// A candidate's position in the walk's list.
using Index = std::uint32_t;

constexpr std::int64_t walkProgressEvery = 250;
constexpr std::int64_t hashProgressEvery = 8;
constexpr unsigned int candidateStatMask = STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME |
                                           STATX_BTIME | STATX_INO | STATX_CTIME | STATX_NLINK;

// Gives back what `list` holds: assigning {} to a vector would pick the initializer-list assignment,
// which keeps the capacity.
template <class List> void release(List& list) {
    list = List{};
}

// Files no larger than the head and tail windows together are read whole by the quick stage.
bool coveredByQuickWindows(std::uint64_t size) {
    return size <= 2 * DuplicateFileHasher::quickWindow;
}

// Sets of candidates one after another in one list, in walk order within each set: no allocation of
// its own per set, however many sets share a size.
class Buckets {
public:
    [[nodiscard]] std::size_t size() const noexcept { return ends_.size(); }
    [[nodiscard]] std::span<const Index> operator[](std::size_t bucket) const {
        const std::size_t first = firstPosition(bucket);
        return std::span{members_}.subspan(first, ends_[bucket] - first);
    }
    [[nodiscard]] const std::vector<Index>& members() const noexcept { return members_; }
    // The bucket holding `members()[position]`.
    [[nodiscard]] std::size_t bucketAt(std::size_t position) const {
        return static_cast<std::size_t>(std::ranges::upper_bound(ends_, position) - ends_.begin());
    }
    [[nodiscard]] std::size_t firstPosition(std::size_t bucket) const {
        return bucket == 0 ? 0 : ends_[bucket - 1];
    }

    // A set of two or more; smaller ones are no set.
    template <class Range> void add(const Range& members) {
        if (std::ranges::size(members) >= 2) {
            members_.insert(members_.end(), std::ranges::begin(members), std::ranges::end(members));
            ends_.push_back(members_.size());
        }
    }

private:
    std::vector<Index> members_;
    std::vector<std::size_t> ends_;
};

// Counts the files of the full stage and reports on the first, every eighth and the last, under one
// lock so that the caller sees `hashed` rise steadily whichever thread finishes a file.
class HashingProgress {
public:
    HashingProgress(const DuplicateFinderService::ProgressCallback& progress,
                    const DuplicateCandidateTable& table, std::int64_t toHash)
        : progress_(progress)
        , table_(table)
        , toHash_(toHash) {}

    void hashed(Index candidate) {
        const std::scoped_lock lock{mutex_};
        ++hashed_;
        if (progress_ && (hashed_ == 1 || hashed_ % hashProgressEvery == 0 || hashed_ == toHash_)) {
            progress_({DuplicateScanPhase::hashing, static_cast<std::int64_t>(table_.size()), hashed_,
                       toHash_, table_.path(candidate)});
        }
    }

private:
    const DuplicateFinderService::ProgressCallback& progress_;
    const DuplicateCandidateTable& table_;
    std::int64_t toHash_;
    std::int64_t hashed_ = 0;
    std::mutex mutex_;
};

std::string unopenedRootMessage(const std::string& root) {
    const std::string quoted = "\u201C" + root + "\u201D";
    struct stat status {};
    if (::stat(root.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? "The folder " + quoted + " does not exist."
                                                   : "The folder " + quoted + " cannot be read.";
    }
    if (!S_ISDIR(status.st_mode)) {
        return quoted + " is not a folder.";
    }
    return "The folder " + quoted + " cannot be read: you do not have permission to open it.";
}

std::size_t componentCount(std::string_view path) {
    std::size_t count = 0;
    bool inComponent = false;
    for (const char c : path) {
        if (c == '/') {
            inComponent = false;
        } else if (!inComponent) {
            inComponent = true;
            ++count;
        }
    }
    return count;
}

// Which descriptor table the helper threads of `forEachInParallel` use.
enum class HelperDescriptors {
    // The process's: the body may use any descriptor, such as a progress callback's.
    shared,
    // One of their own holding only the standard streams: for bodies that open and close files of
    // their own and use no other, which then do not wait on the shared table's lock.
    own,
};

// Runs `body(state, item)` for every item of `order`, on as many threads as help, each thread with
// a `State` of its own. Items are taken in the order given; results go wherever the body puts them.
template <class State, class Item, class Body>
void forEachInParallel(const std::vector<Item>& order, const std::stop_token& stop, const Body& body,
                       HelperDescriptors descriptors = HelperDescriptors::shared) {
    // Even two files are worth two threads: either may be gigabytes long.
    const std::size_t threadCount = std::clamp<std::size_t>(order.size(), 1, folderwalk::workerThreads());
    const std::size_t chunk = std::clamp<std::size_t>(order.size() / (threadCount * 64), 1, 16);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        try {
            State state;
            // A few at a time: neighbours in the order (files of one folder) stay on one thread.
            for (std::size_t first = next.fetch_add(chunk); first < order.size() && !stop.stop_requested();
                 first = next.fetch_add(chunk)) {
                for (std::size_t position = first;
                     position < std::min(first + chunk, order.size()) && !stop.stop_requested(); ++position) {
                    body(state, order[position]);
                }
            }
        } catch (...) {
            const std::scoped_lock lock{failureMutex};
            failure = failure ? failure : std::current_exception();
            next = order.size();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t index = 1; index < threadCount; ++index) {
            helpers.emplace_back([&] {
                // Threads that each open and close hundreds of thousands of files spend much of their
                // time on the lock of a shared descriptor table. Copies of the process's other
                // descriptors are left out: they would keep files, pipes and sockets that the program
                // closes meanwhile open until the helper ends. The caller's thread keeps the
                // process's table; where this is refused, the helper shares it, which is only slower.
                if (descriptors == HelperDescriptors::own) {
                    ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE);
                }
                work();
            });
        }
        work();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Splits each bucket by a per-candidate digest; candidates without one drop out, and so do digests
// that only one candidate has. Candidates keep their walk order within each new bucket.
Buckets splitByDigest(const Buckets& buckets, const std::vector<std::optional<Sha256Digest>>& digests) {
    Buckets split;
    std::vector<Index> members;
    for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket) {
        members.clear();
        for (const Index candidate : buckets[bucket]) {
            if (digests[candidate]) {
                members.push_back(candidate);
            }
        }
        std::ranges::stable_sort(members, {},
                                 [&](Index candidate) -> const Sha256Digest& { return *digests[candidate]; });
        for (auto first = members.begin(); first != members.end();) {
            const auto last = std::find_if(first, members.end(), [&](Index candidate) {
                return *digests[candidate] != *digests[*first];
            });
            split.add(std::ranges::subrange(first, last));
            first = last;
        }
    }
    return split;
}

struct SizeBuckets {
    // Files met under several paths: (first path, later path) pairs, in walk order. The later paths go
    // with the first as its other names.
    std::vector<std::pair<Index, Index>> laterNames;
    // The bucketed candidates in walk order, folder by folder: each hashing thread opens a folder once
    // for a run of its files.
    std::vector<Index> inWalkOrder;
    // Those the quick stage reads whole, and the others.
    Buckets wholeRead;
    Buckets windowsRead;
};

// Candidates that share their size with another file, one bucket per size. A later path of a file
// met before (a hard link, or a folder reachable twice) is not a second copy: one path per device
// and inode stays, the first in walk order. Paths of one file have one size, so one sort by size,
// then device and inode, then walk order finds both.
SizeBuckets bucketsBySize(const DuplicateCandidateTable& records) {
    if (records.size() > std::numeric_limits<Index>::max()) {
        throw std::length_error{"Too many files for one duplicate scan."};
    }
    struct Key {
        std::uint64_t size;
        std::uint64_t device;
        std::uint64_t inode;
        Index candidate;
        auto operator<=>(const Key&) const = default;
    };
    std::vector<Key> keys;
    keys.reserve(records.size());
    for (Index index = 0; index < records.size(); ++index) {
        const FileIdentity& identity = records[index].identity;
        keys.push_back({identity.size, identity.device, identity.inode, index});
    }
    parallelSort(keys, folderwalk::workerThreads());
    SizeBuckets sized;
    std::vector<bool> bucketed(records.size());
    std::vector<Index> files;
    for (auto first = keys.begin(); first != keys.end();) {
        const auto last =
            std::find_if(first, keys.end(), [&](const Key& key) { return key.size != first->size; });
        files.clear();
        for (auto key = first; key != last; ++key) {
            const bool samePathsFile =
                key != first && key->device == (key - 1)->device && key->inode == (key - 1)->inode;
            if (samePathsFile) {
                sized.laterNames.emplace_back(files.back(), key->candidate);
            } else {
                files.push_back(key->candidate);
            }
        }
        std::ranges::sort(files);
        (coveredByQuickWindows(first->size) ? sized.wholeRead : sized.windowsRead).add(files);
        if (files.size() >= 2) {
            for (const Index file : files) {
                bucketed[file] = true;
            }
        }
        first = last;
    }
    std::ranges::sort(sized.laterNames);
    for (Index index = 0; index < records.size(); ++index) {
        if (bucketed[index]) {
            sized.inWalkOrder.push_back(index);
        }
    }
    return sized;
}

// The copy to keep among `files` (candidates or duplicate files): fewest path components, then
// earliest creation, then shortest name, then smallest path; the earlier one on a complete tie.
template <class Files> std::size_t bestKeeper(const Files& files) {
    struct Rank {
        std::size_t components;
        Date createdAt;
        std::size_t nameLength;
    };
    std::vector<Rank> ranks;
    ranks.reserve(files.size());
    for (const auto& file : files) {
        ranks.push_back({componentCount(file.path), file.createdAt, text::characterCount(file.name())});
    }
    const auto better = [&](std::size_t a, std::size_t b) {
        const auto& rankA = ranks[a];
        const auto& rankB = ranks[b];
        if (std::tie(rankA.components, rankA.createdAt, rankA.nameLength) !=
            std::tie(rankB.components, rankB.createdAt, rankB.nameLength)) {
            return std::tie(rankA.components, rankA.createdAt, rankA.nameLength) <
                   std::tie(rankB.components, rankB.createdAt, rankB.nameLength);
        }
        return text::canonicalCompare(files[a].path, files[b].path) < 0;
    };
    std::size_t best = 0;
    for (std::size_t index = 1; index < files.size(); ++index) {
        if (better(index, best)) {
            best = index;
        }
    }
    return best;
}

// Marks the keeper and puts it first, the others by path in the file manager's order (stable, so
// equal paths keep walk order).
void chooseKeeper(DuplicateGroup& group) {
    const std::size_t keeperAt = bestKeeper(group.files);
    group.files[keeperAt].isKeeper = true;
    std::rotate(group.files.begin(), group.files.begin() + static_cast<std::ptrdiff_t>(keeperAt),
                group.files.begin() + static_cast<std::ptrdiff_t>(keeperAt) + 1);
    if (group.files.size() > 2) {
        std::stable_sort(group.files.begin() + 1, group.files.end(),
                         [](const DuplicateFile& a, const DuplicateFile& b) {
                             return text::localizedStandardCompare(a.path, b.path) < 0;
                         });
    }
}

// Puts `groups` in the order of `order`, a permutation: position p receives the group at order[p].
// Groups are moved along the permutation's cycles, so no second list of groups is ever held.
void permute(std::vector<DuplicateGroup>& groups, const std::vector<std::size_t>& order) {
    std::vector<bool> placed(groups.size());
    for (std::size_t start = 0; start < groups.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        DuplicateGroup held = std::move(groups[start]);
        std::size_t position = start;
        for (;;) {
            placed[position] = true;
            const std::size_t from = order[position];
            if (from == start) {
                groups[position] = std::move(held);
                break;
            }
            groups[position] = std::move(groups[from]);
            position = from;
        }
    }
}

// The groups of the sets, each file made in its group's place while the candidates' chunks are
// read in walk order on several threads. A chunk is given back as soon as its files are made and a
// group's files are made once its first file is met, so the result grows as the walk's table
// shrinks: the two are never both held in full. Every list taken here is let go before returning.
std::vector<DuplicateGroup> groupsOfSets(DuplicateCandidateTable table, SizeBuckets sized, Buckets sets,
                                         std::vector<std::optional<Sha256Digest>> digests) {
    std::vector<DuplicateGroup> groups(sets.size());
    std::vector<std::uint32_t> counts(sets.size());
    std::vector<std::size_t> order(sets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    struct NoState {};
    // Each set marks its own members, so the sets are taken on several threads.
    forEachInParallel<NoState>(order, {}, [&](NoState&, std::size_t index) {
        const std::span<const Index> members = sets[index];
        groups[index].id = hexDigits(*digests[members.front()]);
        groups[index].size = table[members.front()].size();
        counts[index] = static_cast<std::uint32_t>(members.size());
        for (std::size_t rank = 0; rank < members.size(); ++rank) {
            table[members[rank]].group = static_cast<std::uint32_t>(index);
            table[members[rank]].rank = static_cast<std::uint32_t>(rank);
        }
    });
    release(order);
    release(digests);
    release(sets);
    // A file's later paths may lie in a chunk given back before its own: they are made first.
    std::vector<std::string> laterPaths;
    laterPaths.reserve(sized.laterNames.size());
    for (const auto& [first, later] : sized.laterNames) {
        laterPaths.push_back(table[first].group == CandidateRecord::noGroup ? std::string{}
                                                                            : table.path(later));
    }
    // The hashing threads' buffers and lists are free by now: their pages go back before the result
    // grows.
    ::malloc_trim(0);
    std::vector<std::size_t> chunks(table.chunkCount());
    std::iota(chunks.begin(), chunks.end(), std::size_t{0});
    // The locks, one for a stripe of groups, only guard the making of a group's files.
    std::vector<std::mutex> groupLocks(256);
    forEachInParallel<NoState>(chunks, {}, [&](NoState&, std::size_t chunk) {
        const std::size_t end = std::min(table.size(), (chunk + 1) * DuplicateCandidateTable::chunkRecords);
        for (std::size_t index = chunk * DuplicateCandidateTable::chunkRecords; index < end; ++index) {
            const CandidateRecord& record = table[index];
            if (record.group == CandidateRecord::noGroup) {
                continue;
            }
            std::vector<DuplicateFile>& files = groups[record.group].files;
            {
                const std::scoped_lock lock{groupLocks[record.group % groupLocks.size()]};
                if (files.empty()) {
                    files.resize(counts[record.group]);
                }
            }
            DuplicateFile& file = files[record.rank];
            file.path = table.path(index);
            file.size = record.size();
            file.allocated = record.allocated;
            file.category = categoryOfPath(file.path);
            file.modifiedAt = record.modifiedAt;
            file.createdAt = record.createdAt;
            file.linkCount = record.linkCount;
            file.identity = record.identity;
            const auto later = std::ranges::equal_range(sized.laterNames, static_cast<Index>(index), {},
                                                        &std::pair<Index, Index>::first);
            for (auto name = later.begin(); name != later.end(); ++name) {
                file.otherNames.push_back(
                    std::move(laterPaths[static_cast<std::size_t>(name - sized.laterNames.begin())]));
            }
        }
        table.releaseChunk(chunk);
    });
    return groups;
}

// Chooses each group's keeper and puts the groups most wasted bytes first; equal waste has no order
// of its own, and the content hash makes it the same on every run.
void orderGroups(std::vector<DuplicateGroup>& groups) {
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    struct NoState {};
    forEachInParallel<NoState>(order, {}, [&](NoState&, std::size_t index) { chooseKeeper(groups[index]); });
    std::vector<std::uint64_t> wasted(groups.size());
    for (std::size_t index = 0; index < groups.size(); ++index) {
        wasted[index] = groups[index].wastedBytes();
    }
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        return wasted[a] != wasted[b] ? wasted[a] > wasted[b] : groups[a].id < groups[b].id;
    });
    permute(groups, order);
}

// The walk's candidates, compact; see collectCandidates.
DuplicateCandidateTable walkCandidates(const std::vector<std::string>& roots,
                                       const DuplicateFinderService::ProgressCallback& progress,
                                       const std::stop_token& stop) {
    const std::size_t workers = folderwalk::workerThreads();
    DuplicateCandidateTable table{workers};
    // Folders are walked on several threads; the reports still count up steadily in steps of 250.
    std::atomic<std::int64_t> collected{0};
    std::mutex progressMutex;
    std::int64_t reported = 0;
    const auto collect = [&](const folderwalk::Entry& entry) -> std::optional<WalkedCandidate> {
        struct statx status {};
        if (::statx(entry.directoryFd, entry.relativeName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    candidateStatMask, &status) != 0 ||
            !S_ISREG(status.stx_mode)) {
            return std::nullopt;
        }
        // A file without allocated blocks (empty, or all hole) is never a candidate.
        const bool allocated = (status.stx_mask & STATX_BLOCKS) != 0 && status.stx_blocks > 0;
        if (status.stx_size == 0 || !allocated) {
            return std::nullopt;
        }
        WalkedCandidate walked;
        CandidateRecord& record = walked.record;
        record.identity = FileIdentity::from(status);
        if ((status.stx_mask & STATX_MTIME) != 0) {
            record.modifiedAt = dateFromTimestamp(status.stx_mtime);
        }
        if ((status.stx_mask & STATX_BTIME) != 0) {
            record.createdAt = dateFromTimestamp(status.stx_btime);
        }
        record.allocated = status.stx_blocks * 512; // st_blocks counts 512-byte units on every file system
        record.linkCount = status.stx_nlink;
        table.place(entry, walked);
        const std::int64_t count = ++collected;
        if (progress && (count == 1 || count % walkProgressEvery == 0)) {
            const std::scoped_lock lock{progressMutex};
            if (count > reported) {
                reported = count;
                progress({DuplicateScanPhase::walking, count, 0, 0, table.walkedPath(walked)});
            }
        }
        return walked;
    };
    folderwalk::OrderedTreeWalk<WalkedCandidate> walk{collect, stop, workers};
    for (const std::string& root : roots) {
        throwIfStopRequested(stop);
        table.beginRoot();
        const folderwalk::Outcome outcome = walk.walk(root, table);
        if (outcome == folderwalk::Outcome::stopped) {
            throw CancellationError{};
        }
        // A folder that was never read holds no duplicates only in appearance.
        if (outcome == folderwalk::Outcome::unopenedRoot) {
            throw Error{unopenedRootMessage(root)};
        }
    }
    table.finishWalk();
    return table;
}

} // namespace

std::vector<std::string> DuplicateFinderService::topLevelRoots(const std::vector<std::string>& roots) {
    // Paths are compared in their canonical composition; the caller's spelling is what is kept.
    struct Root {
        std::string path;
        std::string canonical;
        std::size_t length;
    };
    std::vector<Root> unique;
    std::unordered_set<std::string> seen;
    for (const std::string& root : roots) {
        std::string path = paths::standardized(root);
        std::string canonical = text::canonicalComposition(path);
        if (seen.insert(canonical).second) {
            const std::size_t length = text::characterCount(path);
            unique.push_back({std::move(path), std::move(canonical), length});
        }
    }
    std::ranges::stable_sort(unique, {}, &Root::length);
    std::vector<std::string> kept;
    std::vector<std::string_view> keptCanonical;
    for (const Root& root : unique) {
        const bool inside = std::ranges::any_of(keptCanonical, [&](std::string_view ancestor) {
            return paths::isSameOrDescendant(root.canonical, ancestor);
        });
        if (!inside) {
            kept.push_back(root.path);
            keptCanonical.push_back(root.canonical);
        }
    }
    return kept;
}

DuplicateFinderService::Candidates
DuplicateFinderService::collectCandidates(const std::vector<std::string>& roots,
                                          const ProgressCallback& progress, std::stop_token stop) {
    const DuplicateCandidateTable table = walkCandidates(roots, progress, stop);
    Candidates candidates;
    for (std::size_t index = 0; index < table.size(); ++index) {
        const CandidateRecord& record = table[index];
        candidates.push_back({table.path(index), record.size(), record.modifiedAt, record.createdAt,
                              record.identity, record.linkCount});
    }
    return candidates;
}

std::optional<std::string> DuplicateFinderService::quickHash(const std::string& path, std::uint64_t size) {
    const auto file = DuplicateFileHasher::locate(path);
    if (!file) {
        return std::nullopt;
    }
    DuplicateFileHasher hasher;
    const auto digest = hasher.quickHash(*file, size);
    return digest ? std::optional{hexDigits(*digest)} : std::nullopt;
}

std::optional<std::string> DuplicateFinderService::sha256(const std::string& path, std::uint64_t size,
                                                          std::stop_token stop) {
    const auto file = DuplicateFileHasher::locate(path);
    if (!file) {
        return std::nullopt;
    }
    DuplicateFileHasher hasher;
    const auto digest = hasher.fullHash(*file, size, stop);
    return digest ? std::optional{hexDigits(*digest)} : std::nullopt;
}

std::size_t DuplicateFinderService::keeperIndex(const std::vector<Candidate>& candidates) {
    return bestKeeper(candidates);
}

FileCategory DuplicateFinderService::category(std::string_view path) {
    return categoryOfPath(path);
}

DuplicateScanResult DuplicateFinderService::scan(const std::vector<std::string>& roots,
                                                 const ProgressCallback& progress, std::stop_token stop) {
    DuplicateScanResult result;
    result.roots = topLevelRoots(roots);
    DuplicateCandidateTable table = walkCandidates(result.roots, progress, stop);
    // The walk's threads freed their folders' lists in their own heaps: give those pages back.
    ::malloc_trim(0);

    // Walks of several scans may overlap; their hashing stages never do.
    const std::scoped_lock stage{hashingStage_};
    throwIfStopRequested(stop);
    SizeBuckets sized = bucketsBySize(table);

    // Quick stage, read in walk order: files of one folder come together, each opened by name from
    // its folder's descriptor (inode order measured slower, its neighbours lying in other folders).
    // A file the two windows cover whole is read whole and given its full hash at once: the groups
    // come out as the quick and full hashes in turn would make them (equal content passes both),
    // without reading the file a second time. One digest a candidate: the quick stage's SHA-1 (in the
    // first 20 bytes) until the full stage puts the SHA-256 in its place.
    std::vector<std::optional<Sha256Digest>> digests(table.size());
    // It makes no progress reports, so its helpers need no descriptor but the files they open.
    forEachInParallel<DuplicateFileHasher>(
        sized.inWalkOrder, stop,
        [&](DuplicateFileHasher& hasher, Index index) {
            const CandidateRecord& record = table[index];
            if (coveredByQuickWindows(record.size())) {
                digests[index] =
                    hasher.fullHash(table.location(index), record.size(), stop, &record.identity);
            } else if (const auto quick = hasher.quickHash(table.location(index), record.size())) {
                digests[index].emplace();
                std::ranges::copy(*quick, digests[index]->begin());
            }
        },
        HelperDescriptors::own);
    throwIfStopRequested(stop);
    // From here each list is let go as soon as it has served.
    release(sized.inWalkOrder);
    Buckets groups = splitByDigest(sized.wholeRead, digests);
    Buckets sameQuickHash = splitByDigest(sized.windowsRead, digests);
    release(sized.wholeRead);
    release(sized.windowsRead);

    // Full stage, largest files first so that no thread is left with a long file at the end.
    std::vector<Index> fullOrder = sameQuickHash.members();
    std::ranges::sort(fullOrder, [&](Index a, Index b) {
        const FileIdentity& first = table[a].identity;
        const FileIdentity& second = table[b].identity;
        return std::tuple{second.size, first.device, first.inode} <
               std::tuple{first.size, second.device, second.inode};
    });
    // Files hashed whole in the quick stage have reached the full stage too: they are counted first,
    // with the reports the caller would have had for them.
    HashingProgress reporter{progress, table,
                             static_cast<std::int64_t>(groups.members().size() + fullOrder.size())};
    for (const Index index : groups.members()) {
        throwIfStopRequested(stop);
        reporter.hashed(index);
    }
    forEachInParallel<DuplicateFileHasher>(fullOrder, stop, [&](DuplicateFileHasher& hasher, Index index) {
        const CandidateRecord& record = table[index];
        digests[index] = hasher.fullHash(table.location(index), record.size(), stop, &record.identity);
        reporter.hashed(index);
    });
    throwIfStopRequested(stop);
    release(fullOrder);
    {
        const Buckets sameContent = splitByDigest(sameQuickHash, digests);
        release(sameQuickHash);
        for (std::size_t set = 0; set < sameContent.size(); ++set) {
            groups.add(sameContent[set]);
        }
    }

    result.groups = groupsOfSets(std::move(table), std::move(sized), std::move(groups), std::move(digests));
    orderGroups(result.groups);
    result.scannedAt = std::chrono::system_clock::now();
    return result;
}

} // namespace sorvane
