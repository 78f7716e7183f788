#pragma once
// An exclusive advisory lock (flock) on a lock file, held for the object's life. It serialises a
// read-modify-write of shared files across processes; within a process each holder opens the file
// anew, so two threads exclude each other as well. The lock file is created (0600) and never removed:
// removing it would let a waiter lock a file that is no longer the one at the path.

#include <sorvane/core/UniqueFd.h>

#include <filesystem>

namespace sorvane {

class FileLock {
public:
    // Blocks until the lock is held. Throws sorvane::Error when the lock file cannot be opened or locked.
    explicit FileLock(const std::filesystem::path& lockFile);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() = default; // closing the descriptor releases the lock

private:
    UniqueFd fd_;
};

} // namespace sorvane
