#include "FakeFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace sorvane::scanner::testing {

FakeFileSystem::FakeFileSystem() {
    root_.name = "root";
    root_.status.kind = EntryKind::folder;
    root_.status.inode = 1;
    root_.status.device = 7;
    root_.status.allocated = 4096;
}

FakeFileSystem::Node* FakeFileSystem::find(const std::string& path) {
    Node* node = &root_;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Node* next = nullptr;
        for (auto& child : node->children) {
            if (child->name == name) {
                next = child.get();
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node;
}

FakeFileSystem::Node& FakeFileSystem::add(const std::string& path, EntryKind kind) {
    const std::size_t slash = path.rfind('/');
    Node* parent = slash == std::string::npos ? &root_ : find(path.substr(0, slash));
    auto node = std::make_unique<Node>();
    node->name = slash == std::string::npos ? path : path.substr(slash + 1);
    node->status.kind = kind;
    node->status.device = 7;
    node->status.inode = nextInode_++;
    node->status.mtimeMs = node->status.birthtimeMs = node->status.atimeMs = 1000;
    parent->children.push_back(std::move(node));
    return *parent->children.back();
}

FakeFileSystem::Node& FakeFileSystem::folder(const std::string& path) {
    Node& node = add(path, EntryKind::folder);
    node.status.allocated = 4096;
    return node;
}

FakeFileSystem::Node& FakeFileSystem::file(const std::string& path, std::uint64_t size, std::uint64_t inode) {
    Node& node = add(path, EntryKind::file);
    node.status.size = size;
    node.status.allocated = (size + 4095) / 4096 * 4096;
    if (inode != 0) {
        node.status.inode = inode;
    }
    return node;
}

void FakeFileSystem::release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void FakeFileSystem::waitUntilBlocked() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return blocked_; });
}

std::vector<std::string> FakeFileSystem::statusOrder() const {
    const std::lock_guard lock(mutex_);
    return statusOrder_;
}

std::size_t FakeFileSystem::mostOpen() const {
    const std::lock_guard lock(mutex_);
    return mostOpen_;
}

int FakeFileSystem::open(Node* node) {
    if (node == nullptr) {
        return -ENOENT;
    }
    if (node->status.kind != EntryKind::folder) {
        return -ENOTDIR;
    }
    if (node->openError != 0) {
        return -node->openError;
    }
    std::unique_lock lock(mutex_);
    if (node->descriptorShortages > 0) {
        --node->descriptorShortages;
        return -EMFILE;
    }
    if (node->blocks) {
        blocked_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    const int handle = nextHandle_++;
    open_[handle] = node;
    listed_[handle] = false;
    mostOpen_ = std::max(mostOpen_, open_.size());
    return handle;
}

int FakeFileSystem::openTarget(const char* path) {
    return std::strcmp(path, "/root") == 0 ? open(&root_) : -ENOENT;
}

int FakeFileSystem::openFolder(int parent, const char* name) {
    Node* folder = nullptr;
    {
        const std::lock_guard lock(mutex_);
        for (auto& child : open_.at(parent)->children) {
            if (child->name == name) {
                folder = child.get();
            }
        }
    }
    return open(folder);
}

void FakeFileSystem::closeFolder(int folder) noexcept {
    const std::lock_guard lock(mutex_);
    open_.erase(folder);
    listed_.erase(folder);
}

int FakeFileSystem::readNames(int folder, NameBatch& batch) {
    Node* node = nullptr;
    {
        const std::lock_guard lock(mutex_);
        if (std::exchange(listed_.at(folder), true)) {
            return 0;
        }
        node = open_.at(folder);
    }
    for (const auto& child : node->children) {
        batch.add(child->name, child->status.inode);
    }
    return 1;
}

int FakeFileSystem::status(int folder, const char* name, EntryStatus& out) {
    const std::lock_guard lock(mutex_);
    for (const auto& child : open_.at(folder)->children) {
        if (child->name == name) {
            statusOrder_.push_back(child->name);
            if (child->vanished) {
                return -ENOENT;
            }
            if (child->statusError != 0) {
                return -child->statusError;
            }
            out = child->status;
            return 0;
        }
    }
    return -ENOENT;
}

int FakeFileSystem::folderStatus(int folder, EntryStatus& out) {
    const std::lock_guard lock(mutex_);
    out = open_.at(folder)->status;
    return 0;
}

} // namespace sorvane::scanner::testing
