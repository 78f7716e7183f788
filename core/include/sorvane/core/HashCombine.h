#pragma once
// Field-wise hashing of value types.

#include <cstddef>
#include <functional>
#include <optional>

namespace sorvane {

inline void hashCombine(std::size_t& seed, std::size_t value) noexcept {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class T> void hashField(std::size_t& seed, const T& value) {
    hashCombine(seed, std::hash<T>{}(value));
}

// Absent and present-with-any-value hash apart.
template <class T> void hashField(std::size_t& seed, const std::optional<T>& value) {
    hashCombine(seed, value ? 1U : 0U);
    if (value) {
        hashField(seed, *value);
    }
}

} // namespace sorvane
