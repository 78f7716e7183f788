#include "TrashMoves.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sorvane/core/Paths.h>
#include <sorvane/services/FileActions.h>
#include <unordered_map>
#include <unordered_set>

namespace sorvane::trashmoves {
namespace {

// How many of the folders holding `path`, up to the root, are in `set`.
std::size_t ancestorsIn(std::string_view path, const std::unordered_set<std::string_view>& set) {
    std::size_t count = 0;
    for (std::string_view folder = paths::deletingLastComponent(path); !folder.empty();
         folder = paths::deletingLastComponent(folder)) {
        if (set.contains(folder)) {
            ++count;
        }
        if (folder == "/") {
            break;
        }
    }
    return count;
}

} // namespace

std::string changedSinceSeen(std::string_view name, SeenAt seenAt) {
    return std::string{name} +
           (seenAt == SeenAt::queued ? ": changed since it was queued" : ": changed since the scan");
}

bool moveToTrash(const TrashRequest& request, std::vector<std::string>& failures) {
    if (!request.seen) {
        failures.push_back(changedSinceSeen(request.name, request.seenAt));
        return false;
    }
    try {
        (void)FileActions::moveToTrash(request.path, *request.seen);
        return true;
    } catch (const FileActions::ItemChangedError&) {
        failures.push_back(changedSinceSeen(request.name, request.seenAt));
    } catch (const std::exception& failure) {
        failures.push_back(request.name + ": " + failure.what());
    }
    return false;
}

TrashOutcome moveAll(const std::vector<TrashRequest>& requests, std::stop_token stop,
                     const MoveProgress& progress) {
    std::vector<std::string> keys;
    keys.reserve(requests.size());
    for (const auto& request : requests) {
        keys.push_back(paths::standardized(request.path));
    }
    // The first request of each path; later ones with the same path share its outcome.
    std::unordered_map<std::string_view, std::size_t> first;
    std::unordered_set<std::string_view> chosen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        first.try_emplace(keys[i], i);
        chosen.insert(keys[i]);
    }
    std::vector<std::size_t> order;
    std::vector<std::size_t> depth(keys.size(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (first.at(keys[i]) == i) {
            depth[i] = ancestorsIn(keys[i], chosen);
            order.push_back(i);
        }
    }
    // Outermost first, each level in request order.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });

    TrashOutcome outcome;
    outcome.moved.assign(requests.size(), false);
    std::vector<std::optional<std::string>> failureOf(requests.size());
    std::unordered_set<std::string_view> moved;
    std::size_t done = 0;
    for (const std::size_t i : order) {
        if (progress) {
            progress(done, order.size());
        }
        if (stop.stop_requested()) {
            break;
        }
        ++done;
        bool gone = depth[i] > 0 && ancestorsIn(keys[i], moved) > 0;
        if (!gone) {
            std::vector<std::string> failed;
            TrashRequest request = requests[i];
            request.path = keys[i];
            gone = moveToTrash(request, failed);
            if (!gone) {
                failureOf[i] = std::move(failed.front());
            }
        }
        if (gone) {
            outcome.moved[i] = true;
            ++outcome.movedCount;
            moved.insert(keys[i]);
        }
    }
    if (progress && done == order.size()) {
        progress(done, order.size());
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        outcome.moved[i] = outcome.moved[first.at(keys[i])];
        if (failureOf[i]) {
            outcome.failures.push_back(std::move(*failureOf[i]));
        }
    }
    return outcome;
}

std::string outcomeMessage(std::size_t moved, std::string_view noun, const std::vector<std::string>& failures,
                           FailureWording wording) {
    std::string message = "Moved " + std::to_string(moved);
    if (failures.empty() || wording == FailureWording::countAndNoun) {
        message.append(" ").append(noun).append(moved == 1 ? "" : "s");
    }
    if (failures.empty()) {
        message += " to Trash.";
        return message;
    }
    return message + ". Failed: " + firstFailures(failures);
}

std::string firstFailures(const std::vector<std::string>& failures) {
    std::string joined;
    for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 3); ++i) {
        joined += (i == 0 ? "" : "; ") + failures[i];
    }
    return joined;
}

} // namespace sorvane::trashmoves
