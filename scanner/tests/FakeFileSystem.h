#pragma once
// An in-memory file system behind the reader interface, so the walk can be driven without a disk:
// entries that vanish, folders that cannot be opened, a folder that blocks until released, and a log
// of the order in which entries were looked at.

#include <sorvane/scanner/FileSystemReader.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sorvane::scanner::testing {

class FakeFileSystem final : public FileSystemReader {
public:
    struct Node {
        std::string name;
        EntryStatus status;
        std::vector<std::unique_ptr<Node>> children;
        bool vanished = false;       // listed, but gone when looked at
        int statusError = 0;         // errno of looking at this entry (EACCES: its folder is not searchable)
        int openError = 0;           // errno of opening this folder
        int descriptorShortages = 0; // opens that fail with EMFILE before one succeeds
        bool blocks = false;         // opening waits until release()
    };

    FakeFileSystem();

    // Adds an entry below `parentPath` ("" for the root), e.g. folder("a"), file("a/b", 10).
    Node& folder(const std::string& path);
    Node& file(const std::string& path, std::uint64_t size, std::uint64_t inode = 0);

    void release();
    // Waits until some worker is blocked in the blocking folder.
    void waitUntilBlocked();

    [[nodiscard]] std::vector<std::string> statusOrder() const;
    [[nodiscard]] std::size_t mostOpen() const;

    int openTarget(const char* path) override;
    int openFolder(int parent, const char* name) override;
    void closeFolder(int folder) noexcept override;
    int readNames(int folder, NameBatch& batch) override;
    int status(int folder, const char* name, EntryStatus& out) override;
    int folderStatus(int folder, EntryStatus& out) override;

private:
    Node& add(const std::string& path, EntryKind kind);
    Node* find(const std::string& path);
    int open(Node* node);

    Node root_;
    std::uint64_t nextInode_ = 100;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Node*> open_;
    std::map<int, bool> listed_;
    int nextHandle_ = 3;
    std::size_t mostOpen_ = 0;
    bool released_ = false;
    bool blocked_ = false;
    std::vector<std::string> statusOrder_;
};

} // namespace sorvane::scanner::testing
