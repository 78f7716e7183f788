#pragma once
// The parallel walk of one target: a fixed pool of worker threads, each with its own deque of folders
// (newest first for itself, oldest first for thieves), reading folders relative to open ancestor
// descriptors. Counters and the top levels of the tree may be read while it runs; the whole tree
// once it has finished.

#include <sorvane/scanner/Arena.h>
#include <sorvane/scanner/FileSystemReader.h>
#include <sorvane/scanner/IgnoredPaths.h>
#include <sorvane/scanner/InodeRegistry.h>
#include <sorvane/scanner/LargestFiles.h>
#include <sorvane/scanner/ScanSettings.h>
#include <sorvane/scanner/WalkRecords.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sorvane::scanner {

struct WalkCounters {
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
    std::uint64_t errors = 0;
};

// What one worker is doing, for the stall detector and the progress's current path.
struct WorkerActivity {
    const FolderRecord* folder = nullptr; // null while idle or paused
    std::uint64_t operations = 0;         // file-system calls finished so far
};

class ParallelWalk {
public:
    // Partial trees keep running totals for the folders down to this depth.
    static constexpr std::uint32_t runningTotalsDepth = 3;

    // Non-owning: `reader` must outlive the walk.
    ParallelWalk(const ScanSettings& settings, FileSystemReader& reader);
    ParallelWalk(const ParallelWalk&) = delete;
    ParallelWalk& operator=(const ParallelWalk&) = delete;
    ~ParallelWalk(); // stops and joins the workers

    // Opens the target (throws sorvane::Error with the sentence to show) and starts the workers.
    // `onEnded` runs once, on a worker thread, when the whole tree has been walked or the walk failed.
    void start(std::function<void()> onEnded);

    void pause();
    void resume();
    [[nodiscard]] bool paused() const noexcept { return paused_.load(std::memory_order_relaxed); }
    // Asks every worker to leave as soon as possible and joins them; the tree is then unusable.
    void stop();
    // Joins the workers after onEnded, then gives each file with several names its sizes.
    void join();

    [[nodiscard]] bool finished() const noexcept { return finished_.load(std::memory_order_acquire); }
    // The walk gave up (the process could open no folder for too long): its workers are leaving and
    // the tree is unusable. `failure()` is the sentence to show.
    [[nodiscard]] bool failed() const noexcept { return failed_.load(std::memory_order_acquire); }
    [[nodiscard]] std::string failure() const;
    [[nodiscard]] WalkCounters counters() const noexcept;
    [[nodiscard]] std::vector<WorkerActivity> activity() const;
    [[nodiscard]] FolderRecord& root() noexcept { return *root_; }
    [[nodiscard]] const FolderRecord& root() const noexcept { return *root_; }
    [[nodiscard]] const ScanSettings& settings() const noexcept { return settings_; }
    // After join: every worker's largest files.
    [[nodiscard]] std::vector<FileCandidate> largestFileCandidates() const;
    // After join, once the result tree has been built from them: frees the workers' records (their
    // memory goes back to the workers' heaps). Only the counters and the settings remain.
    void releaseRecords() noexcept;

    static constexpr std::size_t largestFileCount = 500;

private:
    class OpenFolder;
    struct Anchor {
        std::shared_ptr<OpenFolder> folder; // keeps the descriptor open while tasks need it
        const FolderRecord* record = nullptr;
    };
    struct SharedListing;
    // A folder to read, or (with `listing`) a large folder's slices to help with.
    struct Task {
        FolderRecord* folder;
        Anchor anchor;
        std::shared_ptr<SharedListing> listing = nullptr;
    };
    struct Worker;
    // One name of a file with several, kept until the walk ends.
    struct SharedInodeName {
        SharedInode file;
        EntryRecord* entry;
        FolderRecord* folder;
    };

    void run(Worker& worker);
    [[nodiscard]] bool nextTask(Worker& worker, Task& task);
    [[nodiscard]] bool takeFromAnyone(Worker& worker, Task& task);
    void push(Worker& worker, std::vector<Task>& tasks); // empties `tasks`
    void process(Worker& worker, Task& task);
    [[nodiscard]] int openThroughAnchor(Worker& worker, const Task& task);
    [[nodiscard]] int openThroughAnchorOnce(Worker& worker, const Task& task);
    [[nodiscard]] bool readEntries(Worker& worker, FolderRecord& folder, int handle);
    void shareListing(Worker& worker, FolderRecord& folder, int handle);
    void lookAtSlices(Worker& worker, SharedListing& listing, bool owner);
    void addEntry(Worker& worker, const FolderRecord& folder, int handle, const NameBatch& batch,
                  std::size_t index, RecordBuffer& out);
    void foldSmallFiles(Worker& worker, FolderRecord& folder);
    void adoptEntries(Worker& worker, FolderRecord& folder, Task& task, int handle, bool ownsHandle);
    void finishFolder(FolderRecord* folder);
    void taskDone();
    void waitWhilePaused(Worker& worker);
    void settleSharedInodes();
    [[nodiscard]] bool stopping() const noexcept { return stopping_.load(std::memory_order_relaxed); }
    void wakeAll();
    void fail(std::string sentence);
    void announceEnd();

    ScanSettings settings_;
    FileSystemReader& reader_;
    std::unique_ptr<IgnoreNode> ignoreTree_;
    InodeRegistry inodes_;
    Arena rootArena_;
    FolderRecord* root_ = nullptr;
    std::uint64_t rootDevice_ = 0;
    std::function<void()> onEnded_;
    std::atomic<bool> endAnnounced_{false};
    mutable std::mutex failureMutex_;
    std::string failure_; // guarded by failureMutex_

    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;
    std::atomic<std::int64_t> outstanding_{0}; // tasks queued or running, deferred ones not counted
    std::mutex deferredMutex_;
    std::vector<Task> deferred_;
    std::atomic<std::size_t> heldFolders_{0};
    std::atomic<std::size_t> heldFolderBudget_{0}; // lowered when the process runs out of descriptors
    std::atomic<std::uint32_t> epoch_{0};
    std::atomic<std::uint32_t> sleepers_{0};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};
    bool sharedInodesSettled_ = false;
};

} // namespace sorvane::scanner
