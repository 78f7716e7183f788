#pragma once
// The keys of the groups of old files, numbered in order of appearance, and an open-addressing table
// of their hashes to find a key's number: a list of a hundred thousand files, each its own group, then
// costs no allocation per group.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::OldFileSelection {

class GroupIndex {
public:
    // Whether the text of a key outlives the index (a path of the scan), or is copied when it is new
    // (a key built in a reused buffer).
    enum class KeyText { lasting, transient };

    // Room for `expectedGroups` without growing.
    explicit GroupIndex(std::size_t expectedGroups);

    struct Found {
        std::uint32_t group;
        bool isNew;
    };

    // A key's hash, and a request for its slot to be fetched from memory: looking a batch of keys up
    // after hashing them all waits on memory once per batch rather than once per key.
    [[nodiscard]] std::uint32_t hashAndFetch(std::string_view key) const;

    // The number of `key`'s group; a key not seen before is given the next number.
    [[nodiscard]] Found groupOf(std::string_view key, std::uint32_t hash, KeyText text);

    // Each group's key, by number.
    [[nodiscard]] const std::vector<std::string_view>& keys() const noexcept { return keys_; }

private:
    static constexpr std::uint32_t noGroup = std::numeric_limits<std::uint32_t>::max();
    // Half a hash tells keys apart well enough (the keys decide), and keeps the table small enough to
    // stay in the cache: a slot is 8 bytes.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t group = noGroup;
    };

    void grow();

    std::vector<Slot> slots_;
    std::vector<std::string_view> keys_;
    std::deque<std::string> copies_; // a deque, so the views of its texts stay valid
};

} // namespace sorvane::OldFileSelection
