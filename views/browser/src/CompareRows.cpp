/*
 * Turns a snapshot comparison into ready-to-show text: four headline figures and three titled
 * sections of rows. Each delta becomes a signed string plus a tone, and both follow the sign of
 * the same number. The sections share one row limit and keep the order in which the comparison
 * lists its entries.
 */
#include <sorvane/core/Format.h>
#include <sorvane/views/browser/CompareRows.h>
#include <sorvane/views/kit/CategoryVisuals.h>

#include <algorithm>

namespace sorvane::CompareRows {
namespace {

// The magnitude of any signed 64-bit value, the most negative included.
std::uint64_t magnitude(std::int64_t value) {
    // The cast comes before the negation, so the subtraction wraps modulo 2^64: -5 gives 5 and the
    // minimum gives 2^63. Negating that minimum as a signed value would overflow.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Takes entries from the front without sorting, so the caller's order decides which ones survive
// the rowsShown limit. An empty list gives no rows.
template <class Entry, class MakeRow>
std::vector<CompareRow> firstRows(const std::vector<Entry>& entries, MakeRow makeRow) {
    std::vector<CompareRow> rows;
    const std::size_t count = std::min(entries.size(), rowsShown);
    for (std::size_t i = 0; i < count; ++i) {
        rows.push_back(makeRow(entries[i]));
    }
    return rows;
}

// File entries carry a size and no delta, so the caller supplies the sign and the tone, and the
// two must agree.
std::vector<CompareRow> fileRows(const std::vector<FileEntry>& files, std::string_view sign,
                                 ChangeTone tone) {
    return firstRows(files, [&](const FileEntry& file) {
        return CompareRow{CategoryVisuals::iconName(file.category), file.name, file.path,
                          std::string{sign} + formatByteCount(file.size), tone};
    });
}

} // namespace

ChangeTone tone(std::int64_t delta) {
    return delta > 0 ? ChangeTone::grew : (delta < 0 ? ChangeTone::shrank : ChangeTone::same);
}

std::string signedBytes(std::int64_t delta) {
    // Zero leaves early because the line below would give it a minus sign.
    if (delta == 0) {
        return "0 B";
    }
    return (delta > 0 ? "+" : "-") + formatByteCount(magnitude(delta));
}

// std::to_string already writes the minus, so only the plus is added: 3 gives "+3", -3 gives "-3"
// and 0 gives "0".
std::string signedCount(std::int64_t delta) {
    return delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta);
}

std::array<CompareFigure, 4> figures(const SnapshotComparison& comparison) {
    return {{
        {"Size", signedBytes(comparison.totalSizeDelta), tone(comparison.totalSizeDelta)},
        {"Allocated", signedBytes(comparison.totalAllocatedDelta), tone(comparison.totalAllocatedDelta)},
        {"Files", signedCount(comparison.totalFilesDelta), tone(comparison.totalFilesDelta)},
        {"Folders", signedCount(comparison.totalDirsDelta), tone(comparison.totalDirsDelta)},
    }};
}

std::array<CompareSection, 3> sections(const SnapshotComparison& comparison) {
    return {{
        {"Folder Growth", "No growing folders",
         firstRows(comparison.folderGrowth,
                   [](const SnapshotNodeDelta& delta) {
                       return CompareRow{"folder", delta.name, delta.path, signedBytes(delta.sizeDelta),
                                         tone(delta.sizeDelta)};
                   })},
        {"New Large Files", "No new large files", fileRows(comparison.newLargeFiles, "+", ChangeTone::grew)},
        {"Deleted Large Files", "No deleted large files",
         fileRows(comparison.deletedLargeFiles, "-", ChangeTone::shrank)},
    }};
}

} // namespace sorvane::CompareRows
