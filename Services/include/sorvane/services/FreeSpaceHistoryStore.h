#pragma once
// The daily free-space history of every volume, kept in one JSON file: per volume path, at most one
// reading per local calendar day, the newest `historyDays` of them. Operations run one at a time.

#include <cstddef>
#include <map>
#include <mutex>
#include <sorvane/core/Date.h>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/services/FreeSpaceSnapshot.h>
#include <string>
#include <vector>

namespace sorvane {

class FreeSpaceHistoryStore {
public:
    // Volume path to its readings in ascending date order.
    using History = std::map<std::string, std::vector<FreeSpaceSnapshot>>;

    static constexpr std::size_t defaultHistoryDays = 30;

    explicit FreeSpaceHistoryStore(std::string filePath = defaultFilePath(),
                                   std::size_t historyDays = defaultHistoryDays);
    FreeSpaceHistoryStore(const FreeSpaceHistoryStore&) = delete;
    FreeSpaceHistoryStore& operator=(const FreeSpaceHistoryStore&) = delete;

    // Replaces today's reading of every volume whose capacities are both known, trims, saves and returns
    // the whole history. Never fails: an unreadable file counts as an empty history, and a failed save
    // still returns what was computed. Blocking; safe from any thread.
    [[nodiscard]] History record(const std::vector<MountedVolume>& volumes);

    [[nodiscard]] std::size_t historyDays() const noexcept { return historyDays_; }
    [[nodiscard]] const std::string& filePath() const noexcept { return filePath_; }

    // "free-space-history.json" in the "Sorvane" folder of the user's application support folder.
    [[nodiscard]] static std::string defaultFilePath();
    // The local calendar day of `moment` in the system's current time zone, "yyyy-MM-dd".
    [[nodiscard]] static std::string dayKey(Date moment);
    [[nodiscard]] static std::string todayKey();

private:
    [[nodiscard]] History load() const;
    void save(const History& history) const;

    std::string filePath_;
    std::size_t historyDays_;
    std::mutex operation_; // held for a whole record, so two read-modify-writes never interleave
};

} // namespace sorvane
