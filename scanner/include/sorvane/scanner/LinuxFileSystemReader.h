#pragma once
// The Linux reader: openat, getdents64 with a large buffer, and statx asking only for the fields the
// walk uses. Stateless, so one instance serves every worker thread.

#include <sorvane/scanner/FileSystemReader.h>

namespace sorvane::scanner {

class LinuxFileSystemReader final : public FileSystemReader {
public:
    [[nodiscard]] int openTarget(const char* path) override;
    [[nodiscard]] int openFolder(int parent, const char* name) override;
    void closeFolder(int folder) noexcept override;
    [[nodiscard]] int readNames(int folder, NameBatch& batch) override;
    [[nodiscard]] int status(int folder, const char* name, EntryStatus& out) override;
    [[nodiscard]] int folderStatus(int folder, EntryStatus& out) override;
};

} // namespace sorvane::scanner
