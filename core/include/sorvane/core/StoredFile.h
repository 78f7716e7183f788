#pragma once
// Reads the files this application stores (saved scans, their index, the free-space history). A stored
// path may have been replaced by anything: only a regular file is read, it is opened without blocking
// (a FIFO without a writer would otherwise hang the caller), and never past a size bound, so a link to
// a device such as /dev/zero ends in a clear error instead of reading until memory runs out.

#include <sorvane/core/Error.h>
#include <sorvane/core/UniqueFd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sorvane {

// Why a stored file could not be read. The caller decides from it whether the file may be replaced.
class StoredFileError : public Error {
public:
    enum class Reason {
        systemError,    // open or read failed: may be passing (an I/O error), the file may be intact
        notRegularFile, // a folder, FIFO, socket or device stands at the path
        tooLarge,       // more bytes than the bound the caller gave
    };

    StoredFileError(Reason reason, const std::string& message)
        : Error(message)
        , reason_(reason) {}

    [[nodiscard]] Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

class StoredFile {
public:
    // A bound for a file read only in part (its first bytes), whatever its size.
    static constexpr std::uint64_t anySize = std::uint64_t{1} << 60;

    // Absent when nothing exists at the path; other failures throw StoredFileError.
    [[nodiscard]] static std::optional<StoredFile> open(const std::filesystem::path& path,
                                                        std::uint64_t maxBytes);
    // The whole content; absent when nothing exists at the path.
    [[nodiscard]] static std::optional<std::string> readAll(const std::filesystem::path& path,
                                                            std::uint64_t maxBytes);

    // The size when the file was opened; the content may still grow up to the bound.
    [[nodiscard]] std::uint64_t size() const noexcept { return size_; }

    // Reads up to `capacity` bytes into `buffer`; 0 at the end. Throws StoredFileError on a read error
    // or once the content exceeds the bound.
    [[nodiscard]] std::size_t read(char* buffer, std::size_t capacity);

private:
    StoredFile(UniqueFd fd, std::filesystem::path path, std::uint64_t size, std::uint64_t maxBytes)
        : fd_(std::move(fd))
        , path_(std::move(path))
        , size_(size)
        , maxBytes_(maxBytes) {}

    UniqueFd fd_;
    std::filesystem::path path_;
    std::uint64_t size_;
    std::uint64_t maxBytes_;
    std::uint64_t consumed_ = 0;
};

} // namespace sorvane
