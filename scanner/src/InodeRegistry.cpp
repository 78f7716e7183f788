#include <sorvane/scanner/InodeRegistry.h>

namespace sorvane::scanner {

std::size_t InodeRegistry::KeyHash::operator()(const Key& key) const noexcept {
    // Inode numbers are dense and often sequential: mix them so shards and buckets fill evenly.
    std::uint64_t x = key.inode ^ (key.device * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

bool InodeRegistry::claim(std::uint64_t device, std::uint64_t inode) {
    const Key key{device, inode};
    // The top bits pick the shard, so the set's own buckets still see well-spread low bits.
    Shard& shard = shards_[KeyHash{}(key) >> (64 - 6)];
    const std::lock_guard lock(shard.mutex);
    return shard.keys.insert(key).second;
}

} // namespace sorvane::scanner
