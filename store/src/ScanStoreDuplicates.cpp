// The duplicate job: a finder run over chosen folders, the copies selected for the Trash, keepers
// re-chosen by policy or by hand, and moving the selected copies away.

#include "ScanStoreJobs.h"
#include "TrashMoves.h"

#include <algorithm>
#include <span>
#include <variant>
#include <sorvane/core/Error.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/DuplicateFinderService.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/services/platform/StandardFolders.h>

namespace sorvane {
namespace {

// The keeper as it stands now, or why the copies of its group must stay. The keeper must still be the
// file that was hashed, or hold the group's content when it was touched since: moving the copies of a
// keeper that was rewritten would take the last copy of the content away.
std::variant<FileIdentity, std::string> keeperNow(const DuplicateGroup& group) {
    const auto keeper = std::find_if(group.files.begin(), group.files.end(),
                                     [](const DuplicateFile& file) { return file.isKeeper; });
    if (keeper == group.files.end()) {
        return std::string{group.files.front().name()} + ": keeper missing";
    }
    const auto now = FileIdentity::ofRegularFile(keeper->path);
    if (!now) {
        return std::string{keeper->name()} + ": keeper missing";
    }
    if (*now != keeper->identity &&
        (now->size != group.size ||
         DuplicateFinderService::sha256(keeper->path, group.size, {}) != group.id)) {
        return std::string{keeper->name()} + ": keeper changed since the scan";
    }
    return *now;
}

// Takes the group's part out of `tally` before an edit of its selection or keeper, or puts it back
// after: each group is recounted alone, so an edit costs its own group, not the whole result.
void untally(ByteTally& tally, const DuplicateGroup& group,
             const std::unordered_set<std::string>& selection) {
    for (const auto& file : group.files) {
        tally.subtract(group.freedBytes(file, selection));
    }
}
void retally(ByteTally& tally, const DuplicateGroup& group,
             const std::unordered_set<std::string>& selection) {
    for (const auto& file : group.files) {
        tally.add(group.freedBytes(file, selection));
    }
}

// Whether the file at `keeperIndex` is the group's keeper and no other file is.
bool keepsOnly(const DuplicateGroup& group, std::size_t keeperIndex) {
    for (std::size_t index = 0; index < group.files.size(); ++index) {
        if (group.files[index].isKeeper != (index == keeperIndex)) {
            return false;
        }
    }
    return true;
}

// Makes the file at `keeperIndex` the group's only keeper. A group with a copy selected ends with
// every other copy selected; a skipped group stays without selection. `wasted` is the result's total
// (modulo 2^64, as the result sums it).
void rechooseKeeper(DuplicateGroup& group, std::size_t keeperIndex,
                    std::unordered_set<std::string>& selection, ByteTally& tally, std::uint64_t& wasted) {
    const bool included = std::any_of(group.files.begin(), group.files.end(), [&](const DuplicateFile& file) {
        return selection.contains(file.path);
    });
    untally(tally, group, selection);
    wasted -= group.wastedBytes();
    for (std::size_t index = 0; index < group.files.size(); ++index) {
        auto& file = group.files[index];
        file.isKeeper = index == keeperIndex;
        if (included && !file.isKeeper) {
            selection.insert(file.path);
        } else {
            selection.erase(file.path);
        }
    }
    retally(tally, group, selection);
    wasted += group.wastedBytes();
}

// One group with the copies chosen from it.
struct ChosenCopies {
    DuplicateGroup group;
    std::vector<trashmoves::TrashRequest> copies;
};

// On the worker: each group's keeper is checked, then its chosen copies move, each only while it is
// still the file that was hashed and never when it is the keeper's own node under another path. The
// outcome has one entry per chosen copy, in order.
trashmoves::TrashOutcome moveCopies(const std::vector<ChosenCopies>& chosen, const std::stop_token& stop,
                                    const trashmoves::MoveProgress& progress) {
    trashmoves::TrashOutcome outcome;
    std::size_t total = 0;
    for (const auto& entry : chosen) {
        total += entry.copies.size();
    }
    for (const auto& entry : chosen) {
        if (stop.stop_requested()) {
            break;
        }
        const auto keeper = keeperNow(entry.group);
        if (const auto* reason = std::get_if<std::string>(&keeper)) {
            outcome.failures.push_back(*reason);
            outcome.moved.insert(outcome.moved.end(), entry.copies.size(), false);
            continue;
        }
        for (const auto& copy : entry.copies) {
            progress(outcome.moved.size(), total);
            bool moved = false;
            if (copy.seen && copy.seen->isSameNode(std::get<FileIdentity>(keeper))) {
                outcome.failures.push_back(copy.name + ": the same file as the keeper");
            } else {
                moved = !stop.stop_requested() && trashmoves::moveToTrash(copy, outcome.failures);
            }
            outcome.moved.push_back(moved);
            outcome.movedCount += moved ? 1 : 0;
        }
    }
    if (outcome.moved.size() == total) {
        progress(total, total);
    }
    return outcome;
}

} // namespace

void ScanStore::chooseDuplicateFolder() {
    const auto chosen = folderPicker_->chooseFolder(
        FolderPanel{platform::StandardFolders::downloads(),
                    "Choose a folder to search for byte-for-byte duplicate files.", "Choose",
                    FolderCreation::disallowed});
    if (chosen) {
        securityScopedAccess_->registerFolder(*chosen);
        setDuplicateRoots({*chosen});
        startDuplicateScan(duplicateRoots_);
    }
}

void ScanStore::startDuplicatePreset(const std::string& path) {
    const auto accessible = accessibleURL(path, "Choose " + std::string{paths::lastComponent(path)} +
                                                    " to search for duplicates.");
    if (accessible) {
        setDuplicateRoots({*accessible});
        startDuplicateScan(duplicateRoots_);
    }
}

void ScanStore::startDuplicateScan(const std::vector<std::string>& roots) {
    if (roots.empty()) {
        return;
    }
    if (duplicateScanTask_) {
        duplicateScanTask_->cancel();
    }
    setDuplicateResult(std::nullopt);
    setDuplicateError(std::nullopt);
    setSelectedDuplicatePaths({});
    setDuplicateProgress(DuplicateScanProgress{DuplicateScanPhase::walking, 0, 0, 0, roots.front()});

    const TaskHandle job = TaskHandle::make();
    setDuplicateScanTask(job);
    auto work = [finder = duplicateFinder_, roots,
                 report = reportWhileCurrent(job, &ScanStore::duplicateScanTask_,
                                             &ScanStore::setDuplicateProgress)](std::stop_token stop) {
        return finder->scan(roots, report, std::move(stop));
    };
    runJob<DuplicateScanResult>(
        job, std::move(work),
        [job](ScanStore& store, std::optional<DuplicateScanResult> result, std::exception_ptr error) {
            store.finishDuplicateScan(job, std::move(result), error);
        });
}

void ScanStore::finishDuplicateScan(const TaskHandle& job, std::optional<DuplicateScanResult> result,
                                    std::exception_ptr error) {
    if (duplicateScanTask_ != job) {
        return;
    }
    if (result) {
        std::unordered_set<std::string> copies;
        for (const auto& group : result->groups) {
            for (const auto& file : group.files) {
                if (!file.isKeeper) {
                    copies.insert(file.path);
                }
            }
        }
        const bool found = !result->groups.empty();
        setDuplicateResult(std::move(result));
        setSelectedDuplicatePaths(std::move(copies));
        applyDuplicatePolicy(duplicateSelectionPolicy_);
        // After the policy: which copy is kept decides what a file with other names frees.
        const std::uint64_t wasted = duplicateWastedBytes_;
        setDuplicateProgress(std::nullopt);
        notify("Duplicate Scan Complete",
               found ? formatByteCount(wasted) + " can be reclaimed." : "No duplicates found.");
    } else {
        setDuplicateProgress(std::nullopt);
        // A cancelled run leaves the error as it was.
        if (auto message = failureMessage(error)) {
            setDuplicateError(std::move(message));
        }
    }
    setDuplicateScanTask(std::nullopt);
}

void ScanStore::cancelDuplicateScan() {
    if (duplicateScanTask_) {
        duplicateScanTask_->cancel();
    }
    setDuplicateScanTask(std::nullopt);
    setDuplicateProgress(std::nullopt);
}

void ScanStore::toggleDuplicate(const DuplicateFile& file) {
    if (file.isKeeper) {
        return;
    }
    // Only groups of the file's size can hold it, which spares comparing most paths.
    const DuplicateGroup* group = nullptr;
    if (duplicateResult_) {
        const auto& groups = duplicateResult_->groups;
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const DuplicateGroup& candidate) {
            return candidate.size == file.size &&
                   std::ranges::any_of(candidate.files,
                                       [&](const auto& member) { return member.path == file.path; });
        });
        group = found == groups.end() ? nullptr : &*found;
    }
    // A tick by hand may leave its group partly selected.
    if (group != nullptr) {
        settledDuplicateGroups_[static_cast<std::size_t>(group - duplicateResult_->groups.data())] = 0;
    } else {
        std::ranges::fill(settledDuplicateGroups_, 0);
    }
    modify(selectedDuplicatePaths_, &ScanStore::selectedDuplicatePathsChanged,
           [&](std::unordered_set<std::string>& paths) {
               if (group != nullptr) {
                   untally(selectedDuplicateBytes_, *group, paths);
               }
               if (paths.erase(file.path) == 0) {
                   paths.insert(file.path);
               }
               if (group != nullptr) {
                   retally(selectedDuplicateBytes_, *group, paths);
               } else {
                   // A path outside the result may still be another name of one of its files.
                   recountSelectedDuplicateBytes();
               }
           });
}

void ScanStore::toggleDuplicateGroup(const std::string& groupID) {
    if (!duplicateResult_) {
        return;
    }
    const auto& groups = duplicateResult_->groups;
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](const DuplicateGroup& candidate) { return candidate.id == groupID; });
    if (group == groups.end()) {
        return;
    }
    const bool skipped =
        std::none_of(group->files.begin(), group->files.end(),
                     [&](const DuplicateFile& file) { return selectedDuplicatePaths_.contains(file.path); });
    // In place: a copy of a selection of hundreds of thousands of paths costs more than the edit.
    modify(selectedDuplicatePaths_, &ScanStore::selectedDuplicatePathsChanged,
           [&](std::unordered_set<std::string>& selection) {
               untally(selectedDuplicateBytes_, *group, selection);
               for (const auto& file : group->files) {
                   if (!skipped) {
                       selection.erase(file.path);
                   } else if (!file.isKeeper) {
                       selection.insert(file.path);
                   }
               }
               retally(selectedDuplicateBytes_, *group, selection);
               settledDuplicateGroups_[static_cast<std::size_t>(group - groups.begin())] = 1;
           });
}

void ScanStore::applyDuplicatePolicy(DuplicateSelectionPolicy policy) {
    if (!duplicateResult_) {
        return;
    }
    // Edited in place: a result can hold hundreds of thousands of files, and a copy of it and of the
    // selection would cost the GUI thread more than the edit.
    modify(selectedDuplicatePaths_, &ScanStore::selectedDuplicatePathsChanged,
           [&](std::unordered_set<std::string>& selection) {
               auto& groups = duplicateResult_->groups;
               for (std::size_t index = 0; index < groups.size(); ++index) {
                   const auto kept = keeperIndex(policy, groups[index].files);
                   // Most groups keep their keeper under another policy; a settled one is then done.
                   if (kept && (settledDuplicateGroups_[index] == 0 || !keepsOnly(groups[index], *kept))) {
                       rechooseKeeper(groups[index], *kept, selection, selectedDuplicateBytes_,
                                      duplicateWastedBytes_);
                       settledDuplicateGroups_[index] = 1;
                   }
               }
           });
    Q_EMIT duplicateResultChanged();
}

void ScanStore::chooseDuplicateKeeper(const std::string& path, const std::string& inGroup) {
    if (!duplicateResult_) {
        return;
    }
    auto group = std::find_if(duplicateResult_->groups.begin(), duplicateResult_->groups.end(),
                              [&](const DuplicateGroup& candidate) { return candidate.id == inGroup; });
    if (group == duplicateResult_->groups.end()) {
        return;
    }
    const auto kept = std::find_if(group->files.begin(), group->files.end(),
                                   [&](const DuplicateFile& file) { return file.path == path; });
    if (kept == group->files.end()) {
        return;
    }
    // In place, for the reason above; only this group's files change.
    modify(selectedDuplicatePaths_, &ScanStore::selectedDuplicatePathsChanged,
           [&](std::unordered_set<std::string>& selection) {
               rechooseKeeper(*group, static_cast<std::size_t>(kept - group->files.begin()), selection,
                              selectedDuplicateBytes_, duplicateWastedBytes_);
               settledDuplicateGroups_[static_cast<std::size_t>(group - duplicateResult_->groups.begin())] =
                   1;
           });
    Q_EMIT duplicateResultChanged();
}

void ScanStore::moveSelectedDuplicatesToTrash() {
    if (!duplicateResult_ || selectedDuplicatePaths_.empty() || trashMoveTask_) {
        return;
    }
    // The groups and copies to move are decided here; the worker checks each keeper and moves.
    std::vector<ChosenCopies> chosen;
    std::vector<std::string> copies; // every chosen copy, in the order the worker reports them
    for (const auto& group : duplicateResult_->groups) {
        ChosenCopies entry{group, {}};
        for (const auto& file : group.files) {
            if (!file.isKeeper && selectedDuplicatePaths_.contains(file.path)) {
                entry.copies.push_back(
                    {file.path, std::string{file.name()}, file.identity, trashmoves::SeenAt::scan});
                copies.push_back(file.path);
            }
        }
        if (!entry.copies.empty()) {
            chosen.push_back(std::move(entry));
        }
    }
    auto work = [chosen = std::move(chosen)](std::stop_token stop, const trashmoves::MoveProgress& progress) {
        return moveCopies(chosen, stop, progress);
    };
    moveInBackground(TrashMoveOrigin::duplicates, copies.size(), std::move(work),
                     [copies = std::move(copies)](ScanStore& store, trashmoves::TrashOutcome outcome) {
                         std::vector<std::string> moved;
                         for (std::size_t i = 0; i < copies.size(); ++i) {
                             if (trashmoves::wasMoved(outcome, i)) {
                                 moved.push_back(copies[i]);
                             }
                         }
                         store.forgetMovedItems(moved);
                         store.reportTrashMove(
                             trashmoves::outcomeMessage(moved.size(), "duplicate file", outcome.failures,
                                                        trashmoves::FailureWording::countOnly),
                             TrashMoveOrigin::duplicates);
                         store.refreshDashboard();
                     });
}

void ScanStore::applyMovedDuplicates(const std::unordered_set<std::string>& moved) {
    if (!duplicateResult_) {
        return;
    }
    std::unordered_set<std::string> selection = selectedDuplicatePaths_;
    for (const auto& path : moved) {
        selection.erase(path);
    }
    DuplicateScanResult remaining{duplicateResult_->roots, {}, duplicateResult_->scannedAt};
    for (const auto& group : duplicateResult_->groups) {
        DuplicateGroup kept{group.id, group.size, {}};
        std::copy_if(group.files.begin(), group.files.end(), std::back_inserter(kept.files),
                     [&](const DuplicateFile& file) { return !moved.contains(file.path); });
        if (kept.files.size() >= 2) {
            remaining.groups.push_back(std::move(kept));
        }
    }
    setSelectedDuplicatePaths(std::move(selection));
    setDuplicateResult(std::move(remaining));
}

void ScanStore::setDuplicateScanTask(std::optional<TaskHandle> task) {
    assign(duplicateScanTask_, std::move(task), &ScanStore::duplicateScanTaskChanged);
}
void ScanStore::setDuplicateResult(std::optional<DuplicateScanResult> result) {
    const auto setsOf = [](const std::optional<DuplicateScanResult>& value) {
        return value ? std::span<const DuplicateGroup>{value->groups} : std::span<const DuplicateGroup>{};
    };
    if (!std::ranges::equal(setsOf(duplicateResult_), setsOf(result), {}, &DuplicateGroup::id,
                            &DuplicateGroup::id)) {
        ++duplicateSetsVersion_;
    }
    std::swap(duplicateResult_, result);
    releaseLater(std::move(result));
    settledDuplicateGroups_.assign(duplicateResult_ ? duplicateResult_->groups.size() : 0, 0);
    duplicateWastedBytes_ = duplicateResult_ ? duplicateResult_->totalWasted() : 0;
    recountSelectedDuplicateBytes();
    Q_EMIT duplicateResultChanged();
}
void ScanStore::setDuplicateProgress(std::optional<DuplicateScanProgress> progress) {
    assignEvery(duplicateProgress_, std::move(progress), &ScanStore::duplicateProgressChanged);
}
void ScanStore::setDuplicateError(std::optional<std::string> error) {
    assign(duplicateError_, std::move(error), &ScanStore::duplicateErrorChanged);
}
void ScanStore::setDuplicateRoots(std::vector<std::string> roots) {
    assign(duplicateRoots_, std::move(roots), &ScanStore::duplicateRootsChanged);
}
void ScanStore::setSelectedDuplicatePaths(std::unordered_set<std::string> paths) {
    const bool changed = exchangeObserved(selectedDuplicatePaths_, paths, ChangeGate::valueEquality);
    std::ranges::fill(settledDuplicateGroups_, 0);
    recountSelectedDuplicateBytes();
    if (changed) {
        Q_EMIT selectedDuplicatePathsChanged();
    }
}
void ScanStore::recountSelectedDuplicateBytes() {
    selectedDuplicateBytes_ = {};
    if (duplicateResult_) {
        for (const auto& group : duplicateResult_->groups) {
            retally(selectedDuplicateBytes_, group, selectedDuplicatePaths_);
        }
    }
}
void ScanStore::setDuplicateSelectionPolicy(DuplicateSelectionPolicy policy) {
    assign(duplicateSelectionPolicy_, policy, &ScanStore::duplicateSelectionPolicyChanged);
}

} // namespace sorvane
