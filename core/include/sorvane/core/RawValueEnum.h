#pragma once
// One pattern for every enumeration with raw text values: specialise RawValues<E> with a table of
// (case, text) in declared order, then rawValue(e), fromRawValue<E>(text) and allCases<E>() work.

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace sorvane {

template <class E>
struct RawValues; // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> table

template <class E>
concept RawValueEnum = std::is_enum_v<E> && requires {
    RawValues<E>::table;
};

template <RawValueEnum E> [[nodiscard]] constexpr std::string_view rawValue(E value) {
    for (const auto& [item, text] : RawValues<E>::table) {
        if (item == value) {
            return text;
        }
    }
    return {};
}

// Exact, case-sensitive; any other text gives no value.
template <RawValueEnum E> [[nodiscard]] constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [item, itemText] : RawValues<E>::table) {
        if (itemText == text) {
            return item;
        }
    }
    return std::nullopt;
}

template <RawValueEnum E> [[nodiscard]] constexpr auto allCases() {
    constexpr auto& table = RawValues<E>::table;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        cases[i] = table[i].first;
    }
    return cases;
}

} // namespace sorvane
