// The bare parallel walk the scanner helper is measured against: worker threads share one queue of
// open folders, list each with getdents64, look at every entry with one statx and only count. No
// tree is kept and nothing is printed but the totals, so its time is the file system's own.
// Usage: walk_probe FOLDER [THREADS]

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Shared by the workers. Relaxed additions are enough because main reads the sums only after
// joining every thread.
struct Totals {
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> folders{0};
    std::atomic<std::uint64_t> bytes{0};
};

// A stack of open folder descriptors that also detects the end of the walk. A descriptor belongs
// to the queue from push() until take() hands it to a worker, which closes it.
class FolderQueue {
public:
    void push(int folder) {
        {
            const std::lock_guard lock(mutex_);
            folders_.push_back(folder);
        }
        // One new folder is work for one thread, and the lock is already released, so the woken
        // thread need not wait for it here.
        ready_.notify_one();
    }
    // -1 once every folder has been listed.
    int take() {
        std::unique_lock lock(mutex_);
        // A caller counts as idle until it leaves with a folder. A worker still listing is
        // therefore not counted, and its possible pushes keep the others waiting: with 4 threads
        // and one listing, idle_ stops at 3.
        ++idle_;
        for (;;) {
            if (!folders_.empty()) {
                --idle_;
                const int folder = folders_.back();
                folders_.pop_back();
                return folder;
            }
            // Nobody is left to push. idle_ stays at its full value on this path, so each woken
            // thread finds the same condition and returns -1 too.
            if (idle_ == threads_) {
                ready_.notify_all();
                return -1;
            }
            ready_.wait(lock);
        }
    }
    explicit FolderQueue(std::size_t threads)
        : threads_(threads) {}

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<int> folders_;
    std::size_t idle_ = 0;
    // Must equal the number of threads calling take(); with fewer callers idle_ would never reach
    // it and the walk would hang.
    const std::size_t threads_;
};

void walk(FolderQueue& queue, Totals& totals) {
    std::vector<char> buffer(64 * 1024);
    for (int folder = queue.take(); folder >= 0; folder = queue.take()) {
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        for (;;) {
            const long read = ::syscall(SYS_getdents64, folder, buffer.data(), buffer.size());
            if (read <= 0) {
                break;
            }
            for (long at = 0; at < read;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
                // Records vary in length. Stepping on before the checks lets each `continue` below
                // move to the next record.
                at += entry->d_reclen;
                const char* name = entry->d_name;
                // Following "." or ".." would list the same folders again without end.
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                    continue;
                }
                struct statx status {};
                // A symbolic link is not followed, so it counts as a file with its own size.
                if (::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                            STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_INO | STATX_NLINK, &status) != 0) {
                    continue;
                }
                if (S_ISDIR(status.stx_mode)) {
                    totals.folders.fetch_add(1, std::memory_order_relaxed);
                    // Opened relative to its parent, whose descriptor must stay open until its
                    // listing ends.
                    const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (child >= 0) {
                        queue.push(child);
                    }
                } else {
                    ++files;
                    bytes += status.stx_size;
                }
            }
        }
        ::close(folder);
        totals.files.fetch_add(files, std::memory_order_relaxed);
        totals.bytes.fetch_add(bytes, std::memory_order_relaxed);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: walk_probe FOLDER [THREADS]\n", stderr);
        return 2;
    }
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const std::size_t threads = argc > 2 ? std::strtoul(argv[2], nullptr, 10)
                                         : static_cast<std::size_t>(processors > 0 ? processors : 1);
    // Queued folders stay open: allow as many as the hard limit does.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        (void)::setrlimit(RLIMIT_NOFILE, &limit);
    }
    const int root = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        std::fprintf(stderr, "walk_probe: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    // A thread count of 0, which strtoul also gives for text without a number, becomes 1.
    FolderQueue queue(threads == 0 ? 1 : threads);
    Totals totals;
    // walk() counts only the folders it finds inside others, so the root is added here.
    totals.folders = 1;
    // Queued before any worker starts; otherwise the workers could all find the queue empty and
    // finish at once.
    queue.push(root);
    std::vector<std::thread> workers;
    for (std::size_t index = 0; index < (threads == 0 ? 1 : threads); ++index) {
        workers.emplace_back([&] { walk(queue, totals); });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    std::printf("%llu files, %llu folders, %llu bytes\n",
                static_cast<unsigned long long>(totals.files.load()),
                static_cast<unsigned long long>(totals.folders.load()),
                static_cast<unsigned long long>(totals.bytes.load()));
    return 0;
}
