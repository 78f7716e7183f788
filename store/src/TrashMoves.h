#pragma once
// Moving the user's chosen items to the Trash one at a time, and the one sentence that reports it.

#include <sorvane/core/FileIdentity.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::trashmoves {

// When the user saw the item, for the report of an item that changed since.
enum class SeenAt {
    queued, // queued for review: "changed since it was queued"
    scan,   // listed by a search or a Smart Scan: "changed since the scan"
};

// One item chosen for the Trash: its path as the file system names it, the name reports use, and the
// node it was when the user saw it (none: it was never read, and it never moves).
struct TrashRequest {
    std::string path;
    std::string name;
    std::optional<FileIdentity> seen;
    SeenAt seenAt = SeenAt::queued;
};

// "<name>: changed since it was queued" or "... since the scan".
[[nodiscard]] std::string changedSinceSeen(std::string_view name, SeenAt seenAt);

// Moves the requested item to the Trash if its path still names the node that was seen. On failure
// the item stays put and "<name>: <description>" is appended to `failures`.
[[nodiscard]] bool moveToTrash(const TrashRequest& request, std::vector<std::string>& failures);

// What became of a list of requests, in request order.
struct TrashOutcome {
    std::vector<bool> moved; // whether each request's item left its place
    std::size_t movedCount = 0;
    std::vector<std::string> failures; // "<name>: <description>"
};

// Told, on the moving thread, how many of a batch's items are done (moved, failed or gone with their
// folder) before each item and once at the end: (0, total) first, (total, total) last unless stopped.
using MoveProgress = std::function<void(std::size_t done, std::size_t total)>;

// Moves each chosen path once. A folder goes before the chosen items inside it: an item whose folder
// moved went with it and counts as moved; one whose folder stayed is tried itself. A path chosen twice
// is one item, counted and reported once. A stop ends the batch before its next item: what was not
// tried stays put, neither moved nor failed.
[[nodiscard]] TrashOutcome moveAll(const std::vector<TrashRequest>& requests, std::stop_token stop = {},
                                   const MoveProgress& progress = {});

// Whether request `index` of `outcome` moved (an outcome that ended early may be shorter).
[[nodiscard]] inline bool wasMoved(const TrashOutcome& outcome, std::size_t index) {
    return index < outcome.moved.size() && outcome.moved[index];
}

// Whether the count carries its noun also when some moves failed.
enum class FailureWording {
    countOnly,    // "Moved 2. Failed: ..."
    countAndNoun, // "Moved 2 items. Failed: ..."
};

// The first three failures joined by "; ", as every report names them.
[[nodiscard]] std::string firstFailures(const std::vector<std::string>& failures);

// "Moved 1 item to Trash." with no failures ("s" unless one; `noun` is "item" or "duplicate file");
// with failures "Moved 2" (with the noun, as `wording` says), ". Failed: " and the first three
// failures joined by "; ".
[[nodiscard]] std::string outcomeMessage(std::size_t moved, std::string_view noun,
                                         const std::vector<std::string>& failures, FailureWording wording);

} // namespace sorvane::trashmoves
