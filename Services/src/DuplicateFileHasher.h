#pragma once
// Reads one file for the duplicate finder's quick and full hashes. One per thread: it owns the digest
// contexts and the read buffer it reuses from file to file.

#include <sorvane/core/UniqueFd.h>
#include <sorvane/core/FileIdentity.h>

#include "DuplicateDigest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace sorvane {

class DuplicateFileHasher {
public:
    // The quick hash reads this much from the head and, for larger files, from the tail.
    static constexpr std::uint64_t quickWindow = 65'536;
    static constexpr std::size_t fullChunk = 1'048'576;

    // A file named by its folder (without a trailing "/"; empty for the root folder) and its name.
    struct Location {
        std::string_view folder;
        const char* name = nullptr;
    };

    DuplicateFileHasher();

    // Where `path` names a file; none for a path without a folder. A view into `path`.
    [[nodiscard]] static std::optional<Location> locate(const std::string& path);

    // SHA-1 of one read from offset 0 and, when `size` exceeds one window, one read from `size` minus a
    // window; none when the file cannot be opened or read.
    [[nodiscard]] std::optional<Sha1Digest> quickHash(Location file, std::uint64_t size);

    // SHA-256 of the whole content; none when the file cannot be read, when its length is not `size`
    // (it changed since the walk: reading stops one byte past `size`, so a growing file never holds
    // the reader), when a stop is requested before a read, or when the file read is not `expected`
    // (given one) once it has been read: the digest then belongs to exactly that state of the file.
    [[nodiscard]] std::optional<Sha256Digest> fullHash(Location file, std::uint64_t size,
                                                       const std::stop_token& stop,
                                                       const FileIdentity* expected = nullptr);

private:
    [[nodiscard]] UniqueFd openRegularFile(Location file);

    Sha1 sha1_;
    Sha256 sha256_;
    std::unique_ptr<std::byte[]> buffer_;
    // The folder of the last file opened, kept for the next file in it.
    UniqueFd folder_;
    std::string folderPath_;
};

} // namespace sorvane
