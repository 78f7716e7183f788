#pragma once
// The "Compared with previous scan" panel as texts: the signed totals and the three short lists.

#include <sorvane/core/SnapshotComparison.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// What a signed amount says about the disk; its colour follows.
enum class ChangeTone {
    grew,   // the disk holds more: orange
    shrank, // it holds less: green
    same,   // secondary text
};

struct CompareFigure {
    std::string title;
    std::string value;
    ChangeTone tone;

    friend bool operator==(const CompareFigure&, const CompareFigure&) = default;
};

struct CompareRow {
    std::string_view icon;
    std::string title;
    std::string subtitle;
    std::string value;
    ChangeTone tone;

    friend bool operator==(const CompareRow&, const CompareRow&) = default;
};

struct CompareSection {
    std::string_view title;
    std::string_view emptyTitle;
    std::vector<CompareRow> rows; // at most `rowsShown`

    friend bool operator==(const CompareSection&, const CompareSection&) = default;
};

namespace CompareRows {

inline constexpr std::size_t rowsShown = 5;

[[nodiscard]] ChangeTone tone(std::int64_t delta);
// "0 B", or "+"/"-" and the magnitude as a file-style byte count.
[[nodiscard]] std::string signedBytes(std::int64_t delta);
// "0", "+12", "-3".
[[nodiscard]] std::string signedCount(std::int64_t delta);

// "Size", "Allocated", "Files", "Folders".
[[nodiscard]] std::array<CompareFigure, 4> figures(const SnapshotComparison& comparison);
// "Folder Growth", "New Large Files", "Deleted Large Files".
[[nodiscard]] std::array<CompareSection, 3> sections(const SnapshotComparison& comparison);

} // namespace CompareRows
} // namespace sorvane
