#pragma once
// The files with more than one name seen so far, by device and inode, shared by every worker: the
// first name claims the inode's bytes, later names count none. Sharded so workers rarely meet.

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace sorvane::scanner {

class InodeRegistry {
public:
    // True the first time a (device, inode) pair is claimed.
    [[nodiscard]] bool claim(std::uint64_t device, std::uint64_t inode);

private:
    struct Key {
        std::uint64_t device;
        std::uint64_t inode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct alignas(64) Shard {
        std::mutex mutex;
        std::unordered_set<Key, KeyHash> keys;
    };
    std::array<Shard, 64> shards_;
};

} // namespace sorvane::scanner
