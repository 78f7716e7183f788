#pragma once
// Walks of folder trees through directory descriptors: names come from getdents64 and entries are
// examined relative to their folder's descriptor. Below the root, symbolic links are never followed,
// and packages and Trash folders never entered. Each worker holds one folder open at a time, however
// deep the tree.

#include <sorvane/core/UniqueFd.h>
#include <sorvane/services/platform/Trash.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace sorvane::folderwalk {

enum class EntryType : std::uint8_t { directory, regularFile, symbolicLink, other };

// One entry of a folder, valid only during the visitor's call.
struct Entry {
    int directoryFd = -1;               // the folder's descriptor, for *at() calls
    const char* relativeName = nullptr; // the entry's name, NUL-terminated
    std::string_view folderPath;
    std::string_view name;
    EntryType type = EntryType::other;
    // Set by OrderedTreeWalk: the worker visiting the entry (below the walk's thread count) and the
    // entry's folder, numbered anew by each walk. One folder's entries all come from one worker.
    std::size_t worker = 0;
    std::size_t folder = 0;

    [[nodiscard]] std::string path() const;
};

// The names of one folder, read in full when it is opened.
class FolderListing {
public:
    // False when the folder cannot be opened. Only the root of a walk may be a symbolic link.
    [[nodiscard]] bool read(const std::string& path, bool isRoot);
    // Calls `visitor` for each entry in listing order, without "." and "..".
    void forEach(const std::function<void(const Entry&)>& visitor) const;

private:
    struct Listed {
        std::uint32_t nameOffset = 0;
        std::uint32_t nameLength = 0;
        unsigned char direntType = 0;
    };
    UniqueFd fd_;
    std::string path_;
    std::string names_; // each name followed by its NUL
    std::vector<Listed> entries_;
    std::unique_ptr<char[]> buffer_;
};

// Whether a folder of this name is a package (its contents are never walked).
[[nodiscard]] bool isPackageName(std::string_view name);

// Visits the direct entries of `folder`. False when the folder cannot be opened.
[[nodiscard]] bool listFolder(const std::string& folder, const std::function<void(const Entry&)>& visitor);

enum class Outcome {
    finished,
    stopped,      // a stop was requested; no further entry was visited
    unopenedRoot, // the root is not a folder that can be opened
};

// Walks a tree on several threads and hands back what the visitor kept of its regular files in
// pre-order, as one thread walking depth-first would have met them: a folder's contents right where
// the folder is listed. The visitor runs on any worker thread, for one folder's files in listing
// order; it must be safe to call concurrently. Stops are noticed before each entry.
template <class T> class OrderedTreeWalk {
public:
    using Visitor = std::function<std::optional<T>(const Entry&)>;

    OrderedTreeWalk(Visitor visitor, std::stop_token stop, std::size_t maximumThreads)
        : visitor_(std::move(visitor))
        , stop_(std::move(stop))
        , maximumThreads_(std::max<std::size_t>(1, maximumThreads)) {}

    // Appends the kept values below `root` to `out` (a vector or a deque of T), in pre-order.
    template <class Out> [[nodiscard]] Outcome walk(const std::string& root, Out& out) {
        folders_.clear();
        folders_.emplace_back();
        queue_ = {Task{0, root}};
        pending_ = 1;
        rootOpened_ = false;
        stopped_ = false;
        failure_ = nullptr;
        work(0);
        {
            // Folders still being visited may start helpers; none does once all are done.
            std::unique_lock lock{mutex_};
            available_.wait(lock, [&] { return pending_ == 0; });
        }
        for (std::thread& helper : helpers_) {
            helper.join();
        }
        helpers_.clear();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (stopped_) {
            return Outcome::stopped;
        }
        if (!rootOpened_) {
            return Outcome::unopenedRoot;
        }
        collectInPreorder(out);
        return Outcome::finished;
    }

private:
    struct Task {
        std::size_t folder = 0;
        std::string path;
    };
    // What one folder held: its kept files, and its subfolders with the number of kept files before each.
    struct Folder {
        std::vector<T> files;
        std::vector<std::pair<std::size_t, std::size_t>> subfolders;
    };

    void work(std::size_t worker) {
        FolderListing listing;
        for (;;) {
            std::optional<Task> task = next();
            if (!task) {
                return;
            }
            try {
                visitFolder(*task, listing, worker);
            } catch (...) {
                const std::scoped_lock lock{mutex_};
                failure_ = failure_ ? failure_ : std::current_exception();
                stopped_ = true;
            }
            finish();
        }
    }

    void visitFolder(const Task& task, FolderListing& listing, std::size_t worker) {
        const bool isRoot = task.folder == 0;
        if (!listing.read(task.path, isRoot)) {
            return;
        }
        if (isRoot) {
            rootOpened_ = true;
        }
        // Only this thread touches this folder's record while it is filled; the deque never moves it.
        Folder* folder = nullptr;
        {
            const std::scoped_lock lock{mutex_};
            folder = &folders_[task.folder];
        }
        listing.forEach([&](Entry entry) {
            entry.worker = worker;
            entry.folder = task.folder;
            if (stopped_.load(std::memory_order_relaxed) || stop_.stop_requested()) {
                stopped_ = true;
                return;
            }
            if (entry.type == EntryType::regularFile) {
                if (std::optional<T> kept = visitor_(entry)) {
                    folder->files.push_back(std::move(*kept));
                }
            } else if (entry.type == EntryType::directory && !isPackageName(entry.name)) {
                std::string path = entry.path();
                if (platform::Trash::isTrashFolder(path)) {
                    return;
                }
                const std::scoped_lock lock{mutex_};
                folder->subfolders.emplace_back(folder->files.size(), folders_.size());
                queue_.push_back(Task{folders_.size(), std::move(path)});
                folders_.emplace_back();
                ++pending_;
                if (waiting_ > 0) {
                    available_.notify_one();
                } else if (helpers_.size() + 1 < maximumThreads_) {
                    helpers_.emplace_back([this, helper = helpers_.size() + 1] { work(helper); });
                }
            }
        });
    }

    std::optional<Task> next() {
        std::unique_lock lock{mutex_};
        ++waiting_;
        available_.wait(lock, [&] { return !queue_.empty() || pending_ == 0 || stopped_; });
        --waiting_;
        if (stopped_) {
            pending_ -= queue_.size();
            queue_.clear();
            available_.notify_all();
        }
        if (queue_.empty()) {
            return std::nullopt;
        }
        // Last in, first out: the walk stays depth-first and its working set small.
        Task task = std::move(queue_.back());
        queue_.pop_back();
        return task;
    }

    void finish() {
        const std::scoped_lock lock{mutex_};
        --pending_;
        if (pending_ == 0 || stopped_) {
            available_.notify_all();
        }
    }

    // Each folder's values are freed as soon as they are moved: into a deque, which grows without
    // moving what it holds, the walk's values are never held twice.
    template <class Out> void collectInPreorder(Out& out) {
        struct Cursor {
            std::size_t folder;
            std::size_t file = 0;
            std::size_t subfolder = 0;
        };
        if constexpr (requires { out.reserve(std::size_t{}); }) {
            std::size_t total = out.size();
            for (const Folder& folder : folders_) {
                total += folder.files.size();
            }
            out.reserve(total);
        }
        std::vector<Cursor> stack{{0}};
        while (!stack.empty()) {
            Cursor& cursor = stack.back();
            Folder& folder = folders_[cursor.folder];
            if (cursor.subfolder < folder.subfolders.size() &&
                folder.subfolders[cursor.subfolder].first == cursor.file) {
                const std::size_t child = folder.subfolders[cursor.subfolder++].second;
                stack.push_back({child}); // invalidates `cursor`
            } else if (cursor.file < folder.files.size()) {
                out.push_back(std::move(folder.files[cursor.file++]));
            } else {
                folder = {};
                stack.pop_back();
            }
        }
    }

    Visitor visitor_;
    std::stop_token stop_;
    std::size_t maximumThreads_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<Folder> folders_;
    std::vector<Task> queue_;
    std::vector<std::thread> helpers_;
    std::size_t pending_ = 0; // folders queued or being visited
    std::size_t waiting_ = 0; // workers waiting for a folder
    std::atomic<bool> rootOpened_ = false;
    std::atomic<bool> stopped_ = false;
    std::exception_ptr failure_;
};

// The number of threads a walk or a hashing stage may use.
[[nodiscard]] std::size_t workerThreads();

} // namespace sorvane::folderwalk
