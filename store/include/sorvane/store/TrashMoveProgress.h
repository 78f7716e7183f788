#pragma once
// Which road a move to the Trash takes, and how far a running one is.

#include <cstddef>

namespace sorvane {

// The screen a move to the Trash (and its report) belongs to: the review of the deletion queue, the
// Smart Scan selection or the duplicate copies.
enum class TrashMoveOrigin { deletionQueue, smartScan, duplicates };

// Items done (moved, failed or gone with their folder) of the items a running move takes.
struct TrashMoveProgress {
    std::size_t done = 0;
    std::size_t total = 0;

    friend bool operator==(const TrashMoveProgress&, const TrashMoveProgress&) = default;
};

} // namespace sorvane
