#pragma once
// The daily free-space history of every volume, kept in one JSON file: per volume path, at most one
// reading per local calendar day, the newest `historyDays` of them. Operations run one at a time.
// A file that cannot be read is never overwritten with less: a damaged one is first copied to
// "<file>.unreadable-<UTC time>" (every volume that still reads goes on), one that cannot be read at all
// is left alone. The newest `keptDamagedCopies` copies are kept.

#include <cstddef>
#include <cstdint>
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
    // Reading bound: a volume's 30 readings take about 2 KB.
    static constexpr std::uint64_t maxFileBytes = std::uint64_t{16} << 20U;
    static constexpr const char* unreadableSuffix = ".unreadable";
    static constexpr std::size_t keptDamagedCopies = 5;

    explicit FreeSpaceHistoryStore(std::string filePath = defaultFilePath(),
                                   std::size_t historyDays = defaultHistoryDays);
    FreeSpaceHistoryStore(const FreeSpaceHistoryStore&) = delete;
    FreeSpaceHistoryStore& operator=(const FreeSpaceHistoryStore&) = delete;

    // Replaces today's reading of every volume whose capacities are both known, trims, saves and returns
    // the whole history. Never fails: the volumes a damaged file still holds go on, a file that cannot
    // be read gives this call's readings only (and is not replaced), and a failed save still returns
    // what was computed. Each problem is logged once. Blocking; safe from any thread.
    [[nodiscard]] History record(const std::vector<MountedVolume>& volumes);

    [[nodiscard]] std::size_t historyDays() const noexcept { return historyDays_; }
    [[nodiscard]] const std::string& filePath() const noexcept { return filePath_; }

    // "free-space-history.json" in the "Sorvane" folder of the user's application support folder.
    [[nodiscard]] static std::string defaultFilePath();
    // The local calendar day of `moment` in the system's current time zone, "yyyy-MM-dd".
    [[nodiscard]] static std::string dayKey(Date moment);
    [[nodiscard]] static std::string todayKey();

private:
    struct Loaded {
        enum class Save {
            afterRecording,
            never, // the file could not be read or set aside: replacing it could lose readings
        };
        History history;
        Save save = Save::afterRecording;
    };

    [[nodiscard]] Loaded load();
    // A new name beside the file for a damaged copy: "<file>.unreadable-2027-01-03T161500.123456Z".
    [[nodiscard]] std::string damagedCopyPath() const;
    void removeOldDamagedCopies() const;
    void save(const History& history) const;
    static void report(const std::string& message);
    // For a problem that stays from call to call: logged once, then again only after a good read.
    void reportOnce(const std::string& message);

    std::string filePath_;
    std::size_t historyDays_;
    std::mutex operation_;         // held for a whole record, so two read-modify-writes never interleave
    bool problemReported_ = false; // guarded by operation_
};

} // namespace sorvane
