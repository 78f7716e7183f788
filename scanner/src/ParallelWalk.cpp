#include <sorvane/scanner/ParallelWalk.h>

#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace sorvane::scanner {

// A descriptor that children still to be opened rely on; the last task holding it closes it.
class ParallelWalk::OpenFolder {
public:
    OpenFolder(FileSystemReader& reader, int handle, std::atomic<std::size_t>* held)
        : reader_(reader)
        , handle_(handle)
        , held_(held) {
        if (held_ != nullptr) {
            held_->fetch_add(1, std::memory_order_relaxed);
        }
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() {
        reader_.closeFolder(handle_);
        if (held_ != nullptr) {
            held_->fetch_sub(1, std::memory_order_relaxed);
        }
    }
    [[nodiscard]] int handle() const noexcept { return handle_; }

private:
    FileSystemReader& reader_;
    int handle_;
    std::atomic<std::size_t>* held_;
};

struct ParallelWalk::Worker {
    explicit Worker(std::size_t index)
        : index(index) {}

    const std::size_t index;
    std::mutex mutex; // guards `tasks`
    std::deque<Task> tasks;

    // Only this worker touches these.
    Arena arena;
    NameBatch names;
    RecordBuffer scratch; // the entries of the folder being read, before they are published
    std::vector<std::uint32_t> inodeOrder;
    std::vector<const FolderRecord*> chain;
    std::vector<Task> children;
    std::vector<SharedInodeName> sharedInodeNames;
    LargestFiles largest{largestFileCount};

    // After a very large folder, give back what the next thousands of small ones will not need.
    void trimBuffers() {
        constexpr std::size_t kept = std::size_t{4} << 20;
        if (scratch.bytes.capacity() > kept) {
            scratch = RecordBuffer{};
        }
        names.trim(kept);
    }

    // Read by the coordinator while the walk runs; written only by this worker.
    alignas(64) std::atomic<const FolderRecord*> current{nullptr};
    std::atomic<std::uint64_t> operations{0};
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> folders{0};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> errors{0};
};

// The names of a large folder, looked at in slices by every worker that comes to help; the worker
// that listed the folder waits until all slices are done, so the names and the descriptor outlive
// every slice. Late helpers find no slice left and leave at once.
struct ParallelWalk::SharedListing {
    SharedListing(FolderRecord& folder, int handle, const NameBatch& names, std::size_t slices)
        : folder(folder)
        , handle(handle)
        , names(names)
        , results(slices) {}

    FolderRecord& folder;
    const int handle;
    const NameBatch& names;
    std::vector<RecordBuffer> results; // one per slice, joined in order afterwards
    std::atomic<std::size_t> nextSlice{0};
    std::atomic<std::size_t> doneSlices{0};
};

namespace {

// Folders with at least this many entries are looked at by several workers at once.
constexpr std::size_t sharedListingEntries = 2048;
constexpr std::size_t sliceEntries = 512;

// A counter only its owner writes: a plain load and store instead of a locked read-modify-write.
void bump(std::atomic<std::uint64_t>& counter, std::uint64_t by = 1) noexcept {
    counter.store(counter.load(std::memory_order_relaxed) + by, std::memory_order_relaxed);
}

std::string targetFailure(const std::string& path, int error) {
    switch (error) {
    case ENOENT:
        return "The folder \"" + path + "\" does not exist.";
    case ENOTDIR:
        return "\"" + path + "\" is not a folder.";
    case EACCES:
    case EPERM:
        return "The folder \"" + path + "\" cannot be opened because you don't have permission to view it.";
    default:
        return "The folder \"" + path + "\" cannot be opened: " + std::strerror(error) + ".";
    }
}

std::string descriptorShortage(int error, std::chrono::milliseconds waited) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(waited).count();
    const std::string shortage = "The scan ran out of file descriptors: no folder could be opened for " +
                                 std::to_string(seconds) + (seconds == 1 ? " second. " : " seconds. ");
    if (error == ENFILE) {
        return shortage + "The system's table of open files is full; close some programs and scan again.";
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        return shortage + "This process may open " + std::to_string(limit.rlim_cur) +
               " files at most; raise the limit (ulimit -n) and scan again.";
    }
    return shortage + "Raise the limit of open files (ulimit -n) and scan again.";
}

} // namespace

ParallelWalk::ParallelWalk(const ScanSettings& settings, FileSystemReader& reader)
    : settings_(settings)
    , reader_(reader) {
    settings_.threadCount = std::max<std::size_t>(settings_.threadCount, 1);
    heldFolderBudget_.store(settings_.openFolderBudget, std::memory_order_relaxed);
}

ParallelWalk::~ParallelWalk() {
    stop();
}

void ParallelWalk::start(std::function<void()> onEnded) {
    onEnded_ = std::move(onEnded);
    const int handle = reader_.openTarget(settings_.targetPath.c_str());
    if (handle < 0) {
        throw Error(targetFailure(settings_.targetPath, -handle));
    }
    auto target = std::make_shared<OpenFolder>(reader_, handle, nullptr);
    EntryStatus status;
    if (const int failed = reader_.folderStatus(handle, status); failed < 0) {
        throw Error(targetFailure(settings_.targetPath, -failed));
    }
    rootDevice_ = status.device;
    ignoreTree_ = makeIgnoreTree(settings_.targetPath, settings_.ignoredPaths);

    std::string_view name = paths::lastComponent(settings_.targetPath);
    if (name.empty()) {
        name = settings_.targetPath;
    }
    name = name.substr(0, std::numeric_limits<std::uint16_t>::max());
    auto* entry = ::new (rootArena_.allocate(EntryRecord::stride(name.size()))) EntryRecord{};
    entry->describe(name, status);
    entry->allocated = status.allocated;
    entry->kind = EntryKind::folder;
    entry->fate = FolderFate::entered;

    root_ = rootArena_.make<FolderRecord>();
    root_->entry = entry;
    root_->ignore = ignoreTree_.get();
    root_->runningAnchor = root_;
    root_->inode = status.inode;
    root_->runningAllocated.store(status.allocated, std::memory_order_relaxed);

    for (std::size_t index = 0; index < settings_.threadCount; ++index) {
        workers_.push_back(std::make_unique<Worker>(index));
    }
    if (settings_.maxDepth == 0 && settings_.depthPolicy == DepthPolicy::stopAtMaxDepth) {
        entry->fate = FolderFate::depthLimit;
        finished_.store(true, std::memory_order_release);
        announceEnd();
        return;
    }
    std::vector<Task> first{Task{root_, Anchor{std::move(target), root_}}};
    push(*workers_.front(), first);
    for (auto& worker : workers_) {
        threads_.emplace_back([this, &worker] { run(*worker); });
    }
}

void ParallelWalk::pause() {
    paused_.store(true, std::memory_order_seq_cst);
}

void ParallelWalk::resume() {
    paused_.store(false, std::memory_order_seq_cst);
    wakeAll();
}

void ParallelWalk::stop() {
    stopping_.store(true, std::memory_order_seq_cst);
    resume();
    join();
}

void ParallelWalk::join() {
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    threads_.clear();
    if (finished() && !stopping() && !sharedInodesSettled_) {
        sharedInodesSettled_ = true;
        settleSharedInodes();
    }
}

namespace {

// A name's path below the target, raw bytes.
std::string relativePath(const FolderRecord& folder, const EntryRecord& entry) {
    std::vector<std::string_view> names{entry.name()};
    for (const FolderRecord* step = &folder; step->parent != nullptr; step = step->parent) {
        names.push_back(step->entry->name());
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += *it;
        path += '/';
    }
    path.pop_back();
    return path;
}

} // namespace

// During the walk the first name to reach a file takes its bytes, which depends on timing. Here each
// file's bytes go to the name with the smallest path in byte order instead, so an unchanged tree
// gives the same folder sizes on every run.
void ParallelWalk::settleSharedInodes() {
    std::vector<SharedInodeName> names;
    for (auto& worker : workers_) {
        names.insert(names.end(), worker->sharedInodeNames.begin(), worker->sharedInodeNames.end());
        worker->sharedInodeNames = {};
    }
    const auto key = [](const SharedInodeName& name) { return std::pair{name.file.device, name.file.inode}; };
    std::ranges::sort(names, {}, key);
    for (std::size_t first = 0; first < names.size();) {
        std::size_t end = first + 1;
        while (end < names.size() && key(names[end]) == key(names[first])) {
            ++end;
        }
        std::size_t owner = first;
        if (end - first > 1) {
            std::string ownerPath = relativePath(*names[first].folder, *names[first].entry);
            for (std::size_t index = first + 1; index < end; ++index) {
                std::string path = relativePath(*names[index].folder, *names[index].entry);
                if (path < ownerPath) {
                    owner = index;
                    ownerPath = std::move(path);
                }
            }
        }
        for (std::size_t index = first; index < end; ++index) {
            const std::uint64_t size = index == owner ? names[index].file.size : 0;
            const std::uint64_t allocated = index == owner ? names[index].file.allocated : 0;
            EntryRecord& entry = *names[index].entry;
            // Unsigned wrap-around makes a shrinking folder's difference come out right too.
            const std::uint64_t sizeChange = size - entry.size;
            const std::uint64_t allocatedChange = allocated - entry.allocated;
            if (sizeChange != 0 || allocatedChange != 0) {
                for (FolderRecord* folder = names[index].folder; folder != nullptr; folder = folder->parent) {
                    folder->totalSize += sizeChange;
                    folder->totalAllocated += allocatedChange;
                }
            }
            entry.size = size;
            entry.allocated = allocated;
        }
        workers_.front()->largest.offer(names[owner].file.size, names[owner].entry, names[owner].folder);
        first = end;
    }
}

WalkCounters ParallelWalk::counters() const noexcept {
    WalkCounters sum;
    sum.folders = root_ != nullptr ? 1 : 0;
    for (const auto& worker : workers_) {
        sum.files += worker->files.load(std::memory_order_relaxed);
        sum.folders += worker->folders.load(std::memory_order_relaxed);
        sum.bytes += worker->bytes.load(std::memory_order_relaxed);
        sum.errors += worker->errors.load(std::memory_order_relaxed);
    }
    return sum;
}

std::vector<WorkerActivity> ParallelWalk::activity() const {
    std::vector<WorkerActivity> result;
    result.reserve(workers_.size());
    for (const auto& worker : workers_) {
        result.push_back({worker->current.load(std::memory_order_acquire),
                          worker->operations.load(std::memory_order_relaxed)});
    }
    return result;
}

std::vector<FileCandidate> ParallelWalk::largestFileCandidates() const {
    std::vector<FileCandidate> all;
    for (const auto& worker : workers_) {
        all.insert(all.end(), worker->largest.candidates().begin(), worker->largest.candidates().end());
    }
    return all;
}

void ParallelWalk::releaseRecords() noexcept {
    for (auto& worker : workers_) {
        worker->largest = LargestFiles{largestFileCount};
        worker->arena.release();
        worker->names.trim(0);
        worker->scratch = RecordBuffer{};
    }
}

std::string ParallelWalk::failure() const {
    const std::lock_guard lock(failureMutex_);
    return failure_;
}

void ParallelWalk::fail(std::string sentence) {
    {
        const std::lock_guard lock(failureMutex_);
        if (failed_.load(std::memory_order_relaxed)) {
            return;
        }
        failure_ = std::move(sentence);
        failed_.store(true, std::memory_order_release);
    }
    stopping_.store(true, std::memory_order_seq_cst);
    wakeAll();
    announceEnd();
}

void ParallelWalk::announceEnd() {
    if (!endAnnounced_.exchange(true, std::memory_order_acq_rel) && onEnded_) {
        onEnded_();
    }
}

void ParallelWalk::wakeAll() {
    epoch_.fetch_add(1, std::memory_order_seq_cst);
    epoch_.notify_all();
}

void ParallelWalk::run(Worker& worker) {
    Task task;
    while (nextTask(worker, task)) {
        process(worker, task);
        task = Task{};
        taskDone();
    }
    worker.current.store(nullptr, std::memory_order_release);
}

bool ParallelWalk::nextTask(Worker& worker, Task& task) {
    for (;;) {
        waitWhilePaused(worker);
        if (stopping() || finished()) {
            return false;
        }
        const std::uint32_t seen = epoch_.load(std::memory_order_seq_cst);
        if (takeFromAnyone(worker, task)) {
            return true;
        }
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        epoch_.wait(seen, std::memory_order_seq_cst);
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    }
}

bool ParallelWalk::takeFromAnyone(Worker& worker, Task& task) {
    {
        const std::lock_guard lock(worker.mutex);
        if (!worker.tasks.empty()) {
            task = std::move(worker.tasks.back());
            worker.tasks.pop_back();
            return true;
        }
    }
    // Thieves take the oldest folder: it sits nearest the root and carries the most work.
    for (std::size_t step = 1; step < workers_.size(); ++step) {
        Worker& victim = *workers_[(worker.index + step) % workers_.size()];
        const std::lock_guard lock(victim.mutex);
        if (!victim.tasks.empty()) {
            task = std::move(victim.tasks.front());
            victim.tasks.pop_front();
            return true;
        }
    }
    return false;
}

void ParallelWalk::push(Worker& worker, std::vector<Task>& tasks) {
    outstanding_.fetch_add(static_cast<std::int64_t>(tasks.size()), std::memory_order_relaxed);
    {
        // Newest first for the owner: pushed in reverse, the first task of the list is taken first.
        const std::lock_guard lock(worker.mutex);
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
            worker.tasks.push_back(std::move(*it));
        }
    }
    tasks.clear();
    epoch_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) != 0) {
        epoch_.notify_all();
    }
}

void ParallelWalk::taskDone() {
    if (outstanding_.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    // Every folder above the maximum depth is done: release the ones that continue below it.
    std::vector<Task> deferred;
    {
        const std::lock_guard lock(deferredMutex_);
        deferred.swap(deferred_);
    }
    if (!deferred.empty()) {
        push(*workers_.front(), deferred);
    }
}

void ParallelWalk::waitWhilePaused(Worker& worker) {
    if (!paused_.load(std::memory_order_seq_cst)) {
        return;
    }
    const FolderRecord* folder = worker.current.exchange(nullptr, std::memory_order_acq_rel);
    // Waits on the epoch, which resume, stop and the end of the walk all move: a pause that comes
    // after the last folder is done must not hold a worker the session is about to join.
    for (;;) {
        const std::uint32_t seen = epoch_.load(std::memory_order_seq_cst);
        if (!paused_.load(std::memory_order_seq_cst) || stopping() || finished()) {
            break;
        }
        epoch_.wait(seen, std::memory_order_seq_cst);
    }
    worker.current.store(folder, std::memory_order_release);
}

void ParallelWalk::process(Worker& worker, Task& task) {
    if (task.listing != nullptr) {
        lookAtSlices(worker, *task.listing, false);
        return;
    }
    FolderRecord& folder = *task.folder;
    worker.current.store(&folder, std::memory_order_release);
    const bool ownsHandle = task.anchor.record != &folder;
    const int handle = ownsHandle ? openThroughAnchor(worker, task) : task.anchor.folder->handle();
    bump(worker.operations);
    if (handle < 0) {
        // Listed empty and incomplete, but not resumable: a deeper scan could read it no better.
        folder.unreadable = true;
        folder.listingFailed = true;
        folder.read.store(true, std::memory_order_release);
        bump(worker.errors);
        task.anchor = Anchor{};
        finishFolder(&folder);
        worker.current.store(nullptr, std::memory_order_release);
        return;
    }
    if (!readEntries(worker, folder, handle)) {
        if (ownsHandle) {
            reader_.closeFolder(handle);
        }
        return;
    }
    adoptEntries(worker, folder, task, handle, ownsHandle);
    worker.current.store(nullptr, std::memory_order_release);
}

int ParallelWalk::openThroughAnchorOnce(Worker& worker, const Task& task) {
    const FolderRecord& folder = *task.folder;
    const int anchor = task.anchor.folder->handle();
    if (folder.parent == task.anchor.record) {
        return reader_.openFolder(anchor, folder.entry->name().data());
    }
    // The parent's descriptor was closed to stay within the budget: walk down again from the
    // nearest open ancestor, one name at a time (so paths longer than PATH_MAX work), checking
    // that each step still reaches the folder the walk saw there.
    worker.chain.clear();
    for (const FolderRecord* step = &folder; step != task.anchor.record; step = step->parent) {
        worker.chain.push_back(step);
    }
    int current = anchor;
    for (auto it = worker.chain.rbegin(); it != worker.chain.rend(); ++it) {
        const int next = reader_.openFolder(current, (*it)->entry->name().data());
        bump(worker.operations);
        if (current != anchor) {
            reader_.closeFolder(current);
        }
        if (next < 0) {
            return next;
        }
        EntryStatus status;
        if (reader_.folderStatus(next, status) < 0 || status.inode != (*it)->inode ||
            status.device != rootDevice_) {
            reader_.closeFolder(next);
            return -ESTALE;
        }
        current = next;
    }
    return current;
}

// Running out of descriptors (this process's or the system's) says nothing about the folder: fewer
// are kept open from now on, and the open is tried again as others are closed. A failed attempt
// holds no descriptor, so workers waiting here never keep each other waiting. Only when none comes
// free for the whole of `descriptorWait` (a limit that leaves the walk no room at all) does the walk
// fail, since every folder after this one would wait the same.
int ParallelWalk::openThroughAnchor(Worker& worker, const Task& task) {
    constexpr auto longestPause = std::chrono::milliseconds(50);
    auto pause = std::chrono::milliseconds(1);
    std::chrono::milliseconds waited{0};
    for (;;) {
        const int handle = openThroughAnchorOnce(worker, task);
        if ((handle != -EMFILE && handle != -ENFILE) || stopping()) {
            return handle;
        }
        if (waited >= settings_.descriptorWait) {
            fail(descriptorShortage(-handle, settings_.descriptorWait));
            return handle;
        }
        const std::size_t held = heldFolders_.load(std::memory_order_relaxed);
        std::size_t budget = heldFolderBudget_.load(std::memory_order_relaxed);
        while (budget > held / 2 &&
               !heldFolderBudget_.compare_exchange_weak(budget, held / 2, std::memory_order_relaxed)) {
        }
        std::this_thread::sleep_for(pause);
        waited += pause;
        pause = std::min(pause * 2, longestPause);
    }
}

bool ParallelWalk::readEntries(Worker& worker, FolderRecord& folder, int handle) {
    worker.scratch.clear();
    worker.names.clear();
    for (;;) {
        waitWhilePaused(worker);
        if (stopping()) {
            return false;
        }
        const int listed = reader_.readNames(handle, worker.names);
        bump(worker.operations);
        if (listed < 0) {
            bump(worker.errors); // keep what was listed before the failure
            folder.listingFailed = true;
            break;
        }
        if (listed == 0) {
            break;
        }
    }
    const std::size_t count = worker.names.size();
    if (settings_.entryOrder == EntryOrder::inode) {
        worker.inodeOrder.resize(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            worker.inodeOrder[index] = index;
        }
        std::ranges::sort(worker.inodeOrder, {},
                          [&](std::uint32_t index) { return worker.names.inode(index); });
        for (const std::uint32_t index : worker.inodeOrder) {
            addEntry(worker, folder, handle, worker.names, index, worker.scratch);
        }
    } else if (count >= sharedListingEntries && workers_.size() > 1) {
        shareListing(worker, folder, handle);
    } else {
        for (std::size_t index = 0; index < count; ++index) {
            addEntry(worker, folder, handle, worker.names, index, worker.scratch);
        }
    }
    if (worker.scratch.unseen != 0) {
        folder.listingFailed = true;
    }
    return !stopping();
}

void ParallelWalk::shareListing(Worker& worker, FolderRecord& folder, int handle) {
    const std::size_t slices = (worker.names.size() + sliceEntries - 1) / sliceEntries;
    auto listing = std::make_shared<SharedListing>(folder, handle, worker.names, slices);
    std::vector<Task> helpers(std::min(slices, workers_.size()) - 1, Task{nullptr, {}, listing});
    push(worker, helpers);
    lookAtSlices(worker, *listing, true);
    for (std::size_t done = listing->doneSlices.load(std::memory_order_acquire); done < slices;
         done = listing->doneSlices.load(std::memory_order_acquire)) {
        listing->doneSlices.wait(done, std::memory_order_acquire);
    }
    std::size_t bytes = 0;
    for (const RecordBuffer& slice : listing->results) {
        bytes += slice.bytes.size();
    }
    worker.scratch.bytes.reserve(bytes);
    for (RecordBuffer& slice : listing->results) {
        worker.scratch.append(slice);
        slice = RecordBuffer{};
    }
}

void ParallelWalk::lookAtSlices(Worker& worker, SharedListing& listing, bool owner) {
    const FolderRecord* previous = worker.current.exchange(&listing.folder, std::memory_order_acq_rel);
    int handle = listing.handle;
    for (std::size_t slice = listing.nextSlice.fetch_add(1, std::memory_order_relaxed);
         slice < listing.results.size(); slice = listing.nextSlice.fetch_add(1, std::memory_order_relaxed)) {
        if (!owner && handle == listing.handle) {
            // A descriptor of its own: lookups through one shared descriptor from many threads
            // contend on its reference count in the kernel.
            if (const int own = reader_.openFolder(listing.handle, "."); own >= 0) {
                handle = own;
            }
        }
        const std::size_t end = std::min(listing.names.size(), (slice + 1) * sliceEntries);
        for (std::size_t index = slice * sliceEntries; index < end; ++index) {
            addEntry(worker, listing.folder, handle, listing.names, index, listing.results[slice]);
        }
        listing.doneSlices.fetch_add(1, std::memory_order_acq_rel);
        listing.doneSlices.notify_all();
    }
    if (handle != listing.handle) {
        reader_.closeFolder(handle);
    }
    worker.current.store(previous, std::memory_order_release);
}

void ParallelWalk::addEntry(Worker& worker, const FolderRecord& folder, int handle, const NameBatch& batch,
                            std::size_t index, RecordBuffer& out) {
    if (paused_.load(std::memory_order_relaxed)) {
        waitWhilePaused(worker);
    }
    if (stopping()) {
        return;
    }
    const std::string_view name = batch.name(index);
    if (folder.ignore != nullptr) {
        if (const IgnoreNode* ignored = folder.ignore->child(name); ignored != nullptr && ignored->ignored) {
            return;
        }
    }
    EntryStatus status;
    const int failed = reader_.status(handle, batch.cName(index), status);
    bump(worker.operations);
    if (failed < 0 || name.size() > std::numeric_limits<std::uint16_t>::max()) {
        bump(worker.errors);
        // An entry that vanished since the listing leaves the folder as it now is; one that could not
        // be looked at (a folder that can be read but not searched) leaves its bytes uncounted.
        if (failed != -ENOENT) {
            ++out.unseen;
        }
        return;
    }
    EntryRecord* record = out.add(name.size());
    record->describe(name, status);

    if (status.kind == EntryKind::folder) {
        bump(worker.folders);
        if (status.device != rootDevice_ || status.isMountRoot) {
            record->fate = FolderFate::mountPoint; // never enter another file system
        } else if (settings_.depthPolicy == DepthPolicy::stopAtMaxDepth &&
                   static_cast<std::int64_t>(folder.depth) + 1 >= settings_.maxDepth) {
            record->fate = FolderFate::depthLimit;
        } else {
            record->fate = FolderFate::entered;
            record->allocated = status.allocated;
            // Until the records are published, a folder's unused size field carries its inode to
            // adoptEntries, which moves it into the folder's own record.
            record->size = status.inode;
        }
        return;
    }
    bump(worker.files);
    if (status.linkCount > 1) {
        record->sharesInode = true;
        out.sharedInodes.push_back({status.device, status.inode, status.size, status.allocated});
        // Until the walk ends, the first name to get here carries the bytes in the running totals.
        if (!inodes_.claim(status.device, status.inode)) {
            return;
        }
    }
    record->size = status.size;
    record->allocated = status.allocated;
    bump(worker.bytes, status.size);
}

// Files below the listing threshold of the moment are folded into the folder's gathered node at
// once, so memory grows with the folders and not the files. Kept are every folder, files with more
// than one name (their sizes are settled after the walk), the first small file (a folder with a
// single small entry lists it as itself) and files this worker's largest-files list would still
// take. The kept records move to the front of the scratch buffer, in their order.
void ParallelWalk::foldSmallFiles(Worker& worker, FolderRecord& folder) {
    const std::uint64_t threshold =
        std::max<std::uint64_t>(1, root_->runningSize.load(std::memory_order_relaxed) /
                                       std::max<std::uint64_t>(1, settings_.nodeBudget));
    RecordBuffer& scratch = worker.scratch;
    std::byte* const start = scratch.bytes.data();
    std::size_t read = 0;
    std::size_t written = 0;
    std::uint32_t kept = 0;
    bool keptSmall = false;
    for (std::uint32_t index = 0; index < scratch.count; ++index) {
        const auto* record = reinterpret_cast<const EntryRecord*>(start + read);
        const std::size_t stride = EntryRecord::stride(record->nameLength);
        const bool small = !record->isFolder() && !record->sharesInode && record->size < threshold;
        if (small && keptSmall && !worker.largest.wouldTake(record->size)) {
            folder.folded.add(*record);
        } else {
            keptSmall = keptSmall || small;
            if (written != read) {
                std::memmove(start + written, start + read, stride);
            }
            written += stride;
            ++kept;
        }
        read += stride;
    }
    scratch.bytes.resize(written);
    scratch.count = kept;
}

void ParallelWalk::adoptEntries(Worker& worker, FolderRecord& folder, Task& task, int handle,
                                bool ownsHandle) {
    foldSmallFiles(worker, folder);
    const std::size_t bytes = worker.scratch.bytes.size();
    std::byte* block = bytes == 0 ? nullptr : worker.arena.allocate(bytes);
    if (bytes != 0) {
        std::memcpy(block, worker.scratch.bytes.data(), bytes);
    }
    const std::uint32_t depth = folder.depth + 1;
    const bool deferChildren = settings_.depthPolicy == DepthPolicy::continueBelowMaxDepth &&
                               static_cast<std::int64_t>(depth) == settings_.maxDepth;
    std::uint64_t directSize = folder.folded.size;
    std::uint64_t directAllocated = folder.folded.allocated;
    worker.children.clear();
    auto* record = reinterpret_cast<EntryRecord*>(block);
    auto sharedInode = worker.scratch.sharedInodes.begin();
    for (std::uint32_t index = 0; index < worker.scratch.count; ++index, record = record->next()) {
        directAllocated += record->allocated;
        if (!record->isFolder()) {
            directSize += record->size;
            if (record->sharesInode) {
                worker.sharedInodeNames.push_back({*sharedInode++, record, &folder});
            } else {
                worker.largest.offer(record->size, record, &folder);
            }
            continue;
        }
        if (record->fate != FolderFate::entered) {
            continue;
        }
        FolderRecord* child = worker.arena.make<FolderRecord>();
        child->parent = &folder;
        child->entry = record;
        child->ignore = folder.ignore != nullptr ? folder.ignore->child(record->name()) : nullptr;
        child->inode = std::exchange(record->size, 0);
        child->depth = depth;
        child->deferred = deferChildren;
        if (depth <= runningTotalsDepth) {
            child->runningAnchor = child;
            child->runningAllocated.store(record->allocated, std::memory_order_relaxed);
        } else {
            child->runningAnchor = folder.runningAnchor;
        }
        worker.children.push_back(Task{child, {}});
    }
    if (!worker.children.empty()) {
        auto* subfolders = reinterpret_cast<FolderRecord**>(
            worker.arena.allocate(worker.children.size() * sizeof(FolderRecord*)));
        for (std::size_t index = 0; index < worker.children.size(); ++index) {
            subfolders[index] = worker.children[index].folder;
        }
        folder.subfolders = subfolders;
        folder.subfolderCount = static_cast<std::uint32_t>(worker.children.size());
    }
    folder.firstEntry = reinterpret_cast<const EntryRecord*>(block);
    folder.entryCount = worker.scratch.count;
    worker.trimBuffers();
    folder.read.store(true, std::memory_order_release);
    for (FolderRecord* anchor = folder.runningAnchor; anchor != nullptr; anchor = anchor->parent) {
        anchor->runningSize.fetch_add(directSize, std::memory_order_relaxed);
        anchor->runningAllocated.fetch_add(directAllocated, std::memory_order_relaxed);
    }

    if (worker.children.empty()) {
        if (ownsHandle) {
            reader_.closeFolder(handle);
        }
        task.anchor = Anchor{};
        finishFolder(&folder);
        return;
    }
    Anchor childAnchor;
    if (!ownsHandle) {
        childAnchor = task.anchor;
    } else if (heldFolders_.load(std::memory_order_relaxed) <
               heldFolderBudget_.load(std::memory_order_relaxed)) {
        childAnchor = Anchor{std::make_shared<OpenFolder>(reader_, handle, &heldFolders_), &folder};
    } else {
        reader_.closeFolder(handle);
        childAnchor = task.anchor;
    }
    task.anchor = Anchor{};
    folder.pending.fetch_add(static_cast<std::uint32_t>(worker.children.size()), std::memory_order_relaxed);
    for (Task& child : worker.children) {
        child.anchor = childAnchor;
    }
    if (deferChildren) {
        const std::lock_guard lock(deferredMutex_);
        for (Task& child : worker.children) {
            deferred_.push_back(std::move(child));
        }
    } else {
        push(worker, worker.children);
    }
    worker.children.clear();
    finishFolder(&folder);
}

void ParallelWalk::finishFolder(FolderRecord* folder) {
    while (folder->pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Summed here, on the walk's threads, rather than in one pass over every entry after it.
        folder->addUpSubtree();
        folder->complete.store(true, std::memory_order_release);
        if (folder->parent == nullptr) {
            finished_.store(true, std::memory_order_release);
            announceEnd();
            wakeAll();
            return;
        }
        folder = folder->parent;
    }
}

} // namespace sorvane::scanner
