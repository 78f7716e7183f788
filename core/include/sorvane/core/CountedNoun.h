#pragma once
// A count as it is put into text, with its noun in the number the count takes.

#include <concepts>
#include <string>
#include <string_view>

namespace sorvane {

// "item" for a count of one, "items" for any other count.
template <std::integral Count>
[[nodiscard]] constexpr std::string_view countNoun(Count count, std::string_view singular,
                                                   std::string_view plural) {
    return count == 1 ? singular : plural;
}

// The count and its noun: "1 item", "0 items", "2 copies".
template <std::integral Count>
[[nodiscard]] std::string counted(Count count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string{countNoun(count, singular, plural)};
}

} // namespace sorvane
