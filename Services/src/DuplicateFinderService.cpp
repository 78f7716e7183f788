#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/DuplicateFinderService.h>

#include "DuplicateFileHasher.h"
#include "FileTimestamps.h"
#include "FolderWalker.h"
#include "PathCategory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace sorvane {
namespace {

using Candidate = DuplicateFinderService::Candidate;
using Candidates = DuplicateFinderService::Candidates;
// Indices into the walk's list of candidates, in walk order.
using Bucket = std::vector<std::size_t>;

constexpr std::int64_t walkProgressEvery = 250;
constexpr std::int64_t hashProgressEvery = 8;
constexpr unsigned int candidateStatMask = STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME |
                                           STATX_BTIME | STATX_INO | STATX_CTIME | STATX_NLINK;

// Files no larger than the head and tail windows together are read whole by the quick stage.
bool coveredByQuickWindows(std::uint64_t size) {
    return size <= 2 * DuplicateFileHasher::quickWindow;
}

// Counts the files of the full stage and reports on the first, every eighth and the last, under one
// lock so that the caller sees `hashed` rise steadily whichever thread finishes a file.
class HashingProgress {
public:
    HashingProgress(const DuplicateFinderService::ProgressCallback& progress, std::int64_t walked,
                    std::int64_t toHash)
        : progress_(progress)
        , walked_(walked)
        , toHash_(toHash) {}

    void hashed(const std::string& path) {
        const std::scoped_lock lock{mutex_};
        ++hashed_;
        if (progress_ && (hashed_ == 1 || hashed_ % hashProgressEvery == 0 || hashed_ == toHash_)) {
            progress_({DuplicateScanPhase::hashing, walked_, hashed_, toHash_, path});
        }
    }

private:
    const DuplicateFinderService::ProgressCallback& progress_;
    std::int64_t walked_;
    std::int64_t toHash_;
    std::int64_t hashed_ = 0;
    std::mutex mutex_;
};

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

// Runs `body(state, index)` for every index in `order`, on as many threads as help, each thread with
// a `State` of its own. Indices are taken in the order given; results go wherever the body puts them.
template <class State, class Body>
void forEachInParallel(const std::vector<std::size_t>& order, const std::stop_token& stop, const Body& body) {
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
            helpers.emplace_back(work);
        }
        work();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Splits each bucket by a per-candidate digest; candidates without one drop out, and so do digests
// that only one candidate has. Candidates keep their walk order within each new bucket.
template <class Digest>
std::vector<Bucket> splitByDigest(const std::vector<Bucket>& buckets,
                                  const std::vector<std::optional<Digest>>& digests) {
    std::vector<Bucket> split;
    std::vector<std::size_t> members;
    for (const Bucket& bucket : buckets) {
        members.clear();
        for (const std::size_t candidate : bucket) {
            if (digests[candidate]) {
                members.push_back(candidate);
            }
        }
        std::ranges::stable_sort(members, {},
                                 [&](std::size_t candidate) -> const Digest& { return *digests[candidate]; });
        for (auto first = members.begin(); first != members.end();) {
            const auto last = std::find_if(first, members.end(), [&](std::size_t candidate) {
                return *digests[candidate] != *digests[*first];
            });
            if (last - first >= 2) {
                split.emplace_back(first, last);
            }
            first = last;
        }
    }
    return split;
}

// Calls `visit(first, last)` for each run of equal keys in `keyed`, a list of (key, index) pairs that
// it sorts; each run keeps walk order. Sorting the pairs themselves, not indices through the
// candidates, keeps the sort within the cache.
template <class Key, class Visit>
void forEachRunOfEqualKeys(std::vector<std::pair<Key, std::size_t>>& keyed, const Visit& visit) {
    std::ranges::sort(keyed);
    for (auto first = keyed.begin(); first != keyed.end();) {
        const auto last =
            std::find_if(first, keyed.end(), [&](const auto& entry) { return entry.first != first->first; });
        visit(first, last);
        first = last;
    }
}

struct SizeBuckets {
    std::vector<Bucket> buckets;
    // The later paths of each file met under several: they go with the first as its other names.
    std::unordered_map<std::size_t, std::vector<std::size_t>> laterNames;
    // The bucketed candidates in walk order, folder by folder: each hashing thread opens a folder once
    // for a run of its files.
    std::vector<std::size_t> inWalkOrder;
};

// Candidates that share their size with another file, one bucket per size. A later path of a file
// met before (a hard link, or a folder reachable twice) is not a second copy: one path per device
// and inode stays, the first in walk order.
SizeBuckets bucketsBySize(const Candidates& candidates) {
    using FileKey = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<std::pair<FileKey, std::size_t>> byFile;
    byFile.reserve(candidates.size());
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        byFile.push_back({{candidates[index].identity.device, candidates[index].identity.inode}, index});
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> bySize;
    bySize.reserve(candidates.size());
    SizeBuckets sized;
    forEachRunOfEqualKeys(byFile, [&](auto first, auto last) {
        bySize.emplace_back(candidates[first->second].size, first->second);
        if (last - first >= 2) {
            auto& later = sized.laterNames[first->second];
            std::transform(first + 1, last, std::back_inserter(later),
                           [](const auto& entry) { return entry.second; });
        }
    });
    std::vector<bool> bucketed(candidates.size());
    forEachRunOfEqualKeys(bySize, [&](auto first, auto last) {
        if (last - first >= 2) {
            Bucket& bucket = sized.buckets.emplace_back();
            for (auto entry = first; entry != last; ++entry) {
                bucket.push_back(entry->second);
                bucketed[entry->second] = true;
            }
        }
    });
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (bucketed[index]) {
            sized.inWalkOrder.push_back(index);
        }
    }
    return sized;
}

std::vector<std::size_t> flattened(const std::vector<Bucket>& buckets) {
    std::vector<std::size_t> all;
    for (const Bucket& bucket : buckets) {
        all.insert(all.end(), bucket.begin(), bucket.end());
    }
    return all;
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

// The groups from their buckets, most wasted bytes first. The candidates become files in walk order
// and leave the deque as they do (nothing is reserved ahead), so the walk's list and the result are
// never both held in full; the digests and buckets are given up once the groups have their ids.
std::vector<DuplicateGroup> buildGroups(Candidates& candidates, const SizeBuckets& sized,
                                        std::vector<Bucket> buckets,
                                        std::vector<std::optional<Sha256Digest>>& digests) {
    constexpr auto noGroup = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> groupOf(candidates.size(), noGroup);
    std::vector<DuplicateGroup> groups(buckets.size());
    for (std::size_t index = 0; index < buckets.size(); ++index) {
        const Bucket& bucket = buckets[index];
        groups[index].id = hexDigits(*digests[bucket.front()]);
        groups[index].size = candidates[bucket.front()].size;
        for (const std::size_t member : bucket) {
            groupOf[member] = static_cast<std::uint32_t>(index);
        }
    }
    digests = {};
    buckets = {};
    // Buckets list their members in walk order, so appending in walk order keeps each group's order.
    for (std::size_t index = 0; !candidates.empty(); ++index) {
        Candidate& candidate = candidates.front();
        if (groupOf[index] != noGroup) {
            const FileCategory category = categoryOfPath(candidate.path);
            DuplicateFile& file =
                groups[groupOf[index]].files.emplace_back(DuplicateFile{std::move(candidate.path),
                                                                        candidate.size,
                                                                        category,
                                                                        candidate.modifiedAt,
                                                                        candidate.createdAt,
                                                                        false,
                                                                        candidate.linkCount,
                                                                        candidate.identity,
                                                                        {}});
            // A file's later paths come after its first in the walk: they are still in the deque.
            if (const auto names = sized.laterNames.find(index); names != sized.laterNames.end()) {
                for (const std::size_t later : names->second) {
                    file.otherNames.push_back(std::move(candidates[later - index].path));
                }
            }
        }
        candidates.pop_front();
    }
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    struct NoState {};
    forEachInParallel<NoState>(order, {}, [&](NoState&, std::size_t index) { chooseKeeper(groups[index]); });
    // Most wasted first; equal waste has no order of its own, and the content hash makes it the same
    // on every run. Sorted by key and then moved once: moving whole groups in the sort costs more.
    std::vector<std::tuple<std::uint64_t, std::string_view, std::size_t>> keys;
    keys.reserve(groups.size());
    for (std::size_t index = 0; index < groups.size(); ++index) {
        keys.emplace_back(std::numeric_limits<std::uint64_t>::max() - groups[index].wastedBytes(),
                          groups[index].id, index);
    }
    std::ranges::sort(keys);
    std::vector<DuplicateGroup> sorted;
    sorted.reserve(groups.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(groups[std::get<2>(key)]));
    }
    return sorted;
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
    // Folders are walked on several threads; the reports still count up steadily in steps of 250.
    std::atomic<std::int64_t> collected{0};
    std::mutex progressMutex;
    std::int64_t reported = 0;
    const auto collect = [&](const folderwalk::Entry& entry) -> std::optional<Candidate> {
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
        Candidate candidate;
        candidate.path = entry.path();
        candidate.size = status.stx_size;
        if ((status.stx_mask & STATX_MTIME) != 0) {
            candidate.modifiedAt = dateFromTimestamp(status.stx_mtime);
        }
        if ((status.stx_mask & STATX_BTIME) != 0) {
            candidate.createdAt = dateFromTimestamp(status.stx_btime);
        }
        candidate.identity = FileIdentity::from(status);
        candidate.linkCount = status.stx_nlink;
        const std::int64_t count = ++collected;
        if (progress && (count == 1 || count % walkProgressEvery == 0)) {
            const std::scoped_lock lock{progressMutex};
            if (count > reported) {
                reported = count;
                progress({DuplicateScanPhase::walking, count, 0, 0, candidate.path});
            }
        }
        return candidate;
    };
    Candidates candidates;
    folderwalk::OrderedTreeWalk<Candidate> walk{collect, stop, folderwalk::workerThreads()};
    for (const std::string& root : roots) {
        throwIfStopRequested(stop);
        if (walk.walk(root, candidates) == folderwalk::Outcome::stopped) {
            throw CancellationError{};
        }
    }
    return candidates;
}

std::optional<std::string> DuplicateFinderService::quickHash(const std::string& path, std::uint64_t size) {
    DuplicateFileHasher hasher;
    const auto digest = hasher.quickHash(path, size);
    return digest ? std::optional{hexDigits(*digest)} : std::nullopt;
}

std::optional<std::string> DuplicateFinderService::sha256(const std::string& path, std::uint64_t size,
                                                          std::stop_token stop) {
    DuplicateFileHasher hasher;
    const auto digest = hasher.fullHash(path, size, stop);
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
    Candidates candidates = collectCandidates(result.roots, progress, stop);
    // The walk's threads freed their folders' lists in their own heaps: give those pages back.
    ::malloc_trim(0);

    // Walks of several scans may overlap; their hashing stages never do.
    const std::scoped_lock stage{hashingStage_};
    throwIfStopRequested(stop);
    SizeBuckets sized = bucketsBySize(candidates);

    // Quick stage, read in walk order: files of one folder come together, each opened by name from
    // its folder's descriptor (inode order measured slower, its neighbours lying in other folders).
    // A file the two windows cover whole is read whole and given its full hash at once: the groups
    // come out as the quick and full hashes in turn would make them (equal content passes both),
    // without reading the file a second time.
    const std::vector<std::size_t>& quickOrder = sized.inWalkOrder;
    std::vector<std::optional<Sha1Digest>> quickDigests(candidates.size());
    std::vector<std::optional<Sha256Digest>> fullDigests(candidates.size());
    forEachInParallel<DuplicateFileHasher>(
        quickOrder, stop, [&](DuplicateFileHasher& hasher, std::size_t index) {
            const Candidate& candidate = candidates[index];
            if (coveredByQuickWindows(candidate.size)) {
                fullDigests[index] =
                    hasher.fullHash(candidate.path, candidate.size, stop, &candidate.identity);
            } else {
                quickDigests[index] = hasher.quickHash(candidate.path, candidate.size);
            }
        });
    throwIfStopRequested(stop);
    // From here each list is let go as soon as it has served: the result grows while the groups are
    // built, and nothing it no longer needs should be held meanwhile.
    sized.inWalkOrder = {};
    std::vector<Bucket> wholeReadBuckets;
    std::vector<Bucket> windowsReadBuckets;
    std::partition_copy(
        std::make_move_iterator(sized.buckets.begin()), std::make_move_iterator(sized.buckets.end()),
        std::back_inserter(wholeReadBuckets), std::back_inserter(windowsReadBuckets),
        [&](const Bucket& bucket) { return coveredByQuickWindows(candidates[bucket.front()].size); });
    std::vector<Bucket> groups = splitByDigest(wholeReadBuckets, fullDigests);
    std::vector<Bucket> sameQuickHash = splitByDigest(windowsReadBuckets, quickDigests);
    sized.buckets = {};
    wholeReadBuckets = {};
    windowsReadBuckets = {};
    quickDigests = {};

    // Full stage, largest files first so that no thread is left with a long file at the end.
    std::vector<std::size_t> fullOrder = flattened(sameQuickHash);
    std::ranges::sort(fullOrder, [&](std::size_t a, std::size_t b) {
        const Candidate& first = candidates[a];
        const Candidate& second = candidates[b];
        return std::tuple{second.size, first.identity.device, first.identity.inode} <
               std::tuple{first.size, second.identity.device, second.identity.inode};
    });
    // Files hashed whole in the quick stage have reached the full stage too: they are counted first,
    // with the reports the caller would have had for them.
    std::vector<std::size_t> hashedWhole = flattened(groups);
    HashingProgress reporter{progress, static_cast<std::int64_t>(candidates.size()),
                             static_cast<std::int64_t>(hashedWhole.size() + fullOrder.size())};
    for (const std::size_t index : hashedWhole) {
        throwIfStopRequested(stop);
        reporter.hashed(candidates[index].path);
    }
    hashedWhole = {};
    forEachInParallel<DuplicateFileHasher>(
        fullOrder, stop, [&](DuplicateFileHasher& hasher, std::size_t index) {
            const Candidate& candidate = candidates[index];
            fullDigests[index] = hasher.fullHash(candidate.path, candidate.size, stop, &candidate.identity);
            reporter.hashed(candidates[index].path);
        });
    throwIfStopRequested(stop);
    std::ranges::move(splitByDigest(sameQuickHash, fullDigests), std::back_inserter(groups));
    sameQuickHash = {};
    fullOrder = {};

    result.groups = buildGroups(candidates, sized, std::move(groups), fullDigests);
    result.scannedAt = std::chrono::system_clock::now();
    return result;
}

} // namespace sorvane
