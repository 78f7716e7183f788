#include <sorvane/core/Paths.h>
#include <sorvane/core/SizedPath.h>

#include <algorithm>
#include <string>

namespace sorvane {
namespace {

// Byte order with "/" before every other byte, so that everything below a path follows it directly:
// in plain byte order "/a/log-x" would fall between "/a/log" and "/a/log/x".
bool precedes(std::string_view left, std::string_view right) {
    const auto rank = [](char byte) {
        return byte == '/' ? -1 : static_cast<int>(static_cast<unsigned char>(byte));
    };
    return std::ranges::lexicographical_compare(left, right, std::less{}, rank, rank);
}

} // namespace

std::uint64_t totalWithoutOverlap(std::vector<SizedPath> entries) {
    std::vector<std::string> standardized;
    standardized.reserve(entries.size()); // the views below must not move
    for (SizedPath& entry : entries) {
        if (!paths::isStandardized(entry.path)) {
            entry.path = standardized.emplace_back(paths::standardized(entry.path));
        }
    }
    std::ranges::stable_sort(entries, precedes, &SizedPath::path);

    std::uint64_t total = 0;
    std::string_view counted;
    bool anyCounted = false;
    for (const SizedPath& entry : entries) {
        if (anyCounted && paths::isSameOrDescendant(entry.path, counted)) {
            continue;
        }
        counted = entry.path;
        anyCounted = true;
        total += entry.size;
    }
    return total;
}

} // namespace sorvane
