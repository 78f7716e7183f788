/*
 * Numbers distinct keys from 0 by linear probing in a table whose size is a power of two. A caller
 * gets a hash from hashAndFetch and passes it to groupOf with the same key. An empty slot ends a
 * probe, so groupOf calls grow once more than half the slots are used.
 */
#include "GroupIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace sorvane::OldFileSelection {
namespace {

// At most half the slots are used, so a probe ends after a slot or two.
std::size_t slotCountFor(std::size_t groups) {
    // For 100 groups: 200 rounds up to 256 slots. The power of two lets a mask replace the modulo.
    return std::bit_ceil(std::max<std::size_t>(groups * 2, 16));
}

} // namespace

GroupIndex::GroupIndex(std::size_t expectedGroups)
    : slots_(slotCountFor(expectedGroups)) {
    keys_.reserve(expectedGroups);
}

std::uint32_t GroupIndex::hashAndFetch(std::string_view key) const {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    return hash;
}

GroupIndex::Found GroupIndex::groupOf(std::string_view key, std::uint32_t hash, KeyText text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.group == noGroup) {
            const auto group = static_cast<std::uint32_t>(keys_.size());
            slot = Slot{hash, group};
            keys_.push_back(text == KeyText::lasting ? key : std::string_view{copies_.emplace_back(key)});
            if (keys_.size() * 2 > slots_.size()) {
                grow();
            }
            return {group, true};
        }
        if (slot.hash == hash && keys_[slot.group] == key) {
            return {slot.group, false};
        }
    }
}

// The ninth key in 16 slots leads here and gives 32. Stored hashes are reused and group numbers
// stay unchanged.
void GroupIndex::grow() {
    std::vector<Slot> old(slotCountFor(keys_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.group == noGroup) {
            continue;
        }
        std::size_t i = slot.hash & mask;
        while (slots_[i].group != noGroup) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

} // namespace sorvane::OldFileSelection
