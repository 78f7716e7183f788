/*
 * Replaces a file's content in one step: a new file is created beside the target, filled through a
 * 1 MiB buffer, synced, closed and renamed over it, so whoever opens the path gets the old content
 * or the new, not a mix. A failure up to the rename throws and removes the new file. A crash can
 * still leave one behind, and removeStaleTemporaryFiles knows such leftovers by the name pattern
 * temporarySibling builds.
 */
#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/ScopeGuard.h>
#include <sorvane/core/UniqueFd.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>
#include <string>
#include <system_error>

namespace sorvane::atomicfile {
namespace {

constexpr std::size_t bufferSize = std::size_t{1} << 20U;

[[noreturn]] void throwSystemError(std::string_view action, const std::filesystem::path& path, int error) {
    throw Error{"Could not " + std::string{action} + " \u201c" + path.string() +
                "\u201d: " + std::system_category().message(error) + "."};
}

void writeAll(int fd, std::string_view data, const std::filesystem::path& path) {
    // write() may take fewer bytes than offered, so the loop goes on with the rest; a call
    // interrupted by a signal is repeated.
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwSystemError("write", path, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

constexpr std::string_view temporaryExtension = ".tmp";
constexpr std::size_t suffixLength = 12;
constexpr std::string_view hexDigits = "0123456789abcdef";

// A fresh name beside the target, hidden, so that a crash leaves no file that looks like the target:
// "." + the target's name + "." + 12 hexadecimal digits + ".tmp".
std::filesystem::path temporarySibling(const std::filesystem::path& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string suffix(suffixLength, '0');
    // Twelve digits of 4 bits each use 48 of the 64 random bits.
    std::uint64_t bits = random();
    for (char& c : suffix) {
        c = hexDigits[bits & 0xFU];
        bits >>= 4U;
    }
    return path.parent_path() /
           ("." + path.filename().string() + "." + suffix + std::string{temporaryExtension});
}

bool isTemporaryName(std::string_view name) {
    constexpr std::size_t tail = 1 + suffixLength + temporaryExtension.size();
    // The shortest match has 19 characters, such as ".a.0123456789ab.tmp": a dot, one character of
    // the target's name, and the tail of 17.
    if (name.size() < 2 + tail || name.front() != '.' || !name.ends_with(temporaryExtension)) {
        return false;
    }
    const std::string_view suffix = name.substr(name.size() - tail);
    return suffix.front() == '.' &&
           suffix.substr(1, suffixLength).find_first_not_of(hexDigits) == std::string_view::npos;
}

UniqueFd createExclusively(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0;; ++attempt) {
        temporary = temporarySibling(target);
        UniqueFd fd{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        // O_EXCL makes a taken name fail with EEXIST, and only that error leads to another name,
        // for at most 101 tries.
        if (fd || errno != EEXIST || attempt == 100) {
            if (!fd) {
                throwSystemError("create a temporary file for", target, errno);
            }
            return fd;
        }
    }
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the new content is in
// place either way, so that failure is not reported.
void syncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (fd) {
        ::fsync(fd.get());
    }
}

} // namespace

void writeAtomically(const std::filesystem::path& path, const Producer& produce) {
    std::filesystem::path temporary;
    UniqueFd fd = createExclusively(path, temporary);
    // Also covers an exception thrown by the producer.
    ScopeGuard removeTemporary{[&temporary] { ::unlink(temporary.c_str()); }};

    std::string buffer;
    buffer.reserve(bufferSize);
    produce([&](std::string_view chunk) {
        // Flushing first keeps the bytes in order when a large chunk then bypasses the buffer, and
        // keeps the buffer within its reserved size.
        if (buffer.size() + chunk.size() > bufferSize) {
            writeAll(fd.get(), buffer, path);
            buffer.clear();
        }
        if (chunk.size() >= bufferSize) {
            writeAll(fd.get(), chunk, path);
        } else {
            buffer.append(chunk);
        }
    });
    writeAll(fd.get(), buffer, path);
    // Must come before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (::fsync(fd.get()) != 0) {
        throwSystemError("write", path, errno);
    }
    // release() gives up the number first, so the destructor does not close it again even when
    // this close fails.
    if (::close(fd.release()) != 0) {
        throwSystemError("write", path, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        throwSystemError("replace", path, errno);
    }
    // The temporary name no longer exists after the rename, so there is nothing left to remove.
    removeTemporary.dismiss();
    syncFolder(path.parent_path());
}

void writeAtomically(const std::filesystem::path& path, std::string_view content) {
    writeAtomically(path, [content](const ChunkSink& sink) { sink(content); });
}

void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge) {
    std::error_code error;
    std::filesystem::directory_iterator entry{folder, error};
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        // A young match may belong to a write still under way. `ignored` is read last, after
        // last_write_time has set it, so a file of unknown age stays.
        if (isTemporaryName(entry->path().filename().string()) && entry->is_regular_file(ignored) &&
            now - entry->last_write_time(ignored) >= minimumAge && !ignored) {
            ::unlink(entry->path().c_str());
        }
    }
}

} // namespace sorvane::atomicfile
