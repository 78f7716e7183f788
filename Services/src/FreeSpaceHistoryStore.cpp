#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <simdjson.h>
#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UserFolders.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>

// The project's one RapidJSON set-up (its namespace, SIMD and sanitizer settings), shared with the core.
#include <sorvane/core/detail/RapidJson.h>

namespace sorvane {
namespace {

FreeSpaceHistoryStore::History decodeHistory(const simdjson::padded_string& json) {
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document = parser.iterate(json);
    FreeSpaceHistoryStore::History history;
    for (auto field : document.get_object()) {
        std::vector<FreeSpaceSnapshot> readings;
        for (auto element : field.value().get_array()) {
            auto reading = element.get_object();
            FreeSpaceSnapshot snapshot;
            snapshot.date = std::string{std::string_view{reading["date"].get_string()}};
            snapshot.free = reading["free"].get_uint64();
            snapshot.total = reading["total"].get_uint64();
            readings.push_back(std::move(snapshot));
        }
        history[std::string{std::string_view{field.unescaped_key()}}] = std::move(readings);
    }
    const char* location = nullptr;
    if (document.current_location().get(location) != simdjson::OUT_OF_BOUNDS) {
        throw simdjson::simdjson_error(simdjson::TRAILING_CONTENT);
    }
    return history;
}

std::string encodeHistory(const FreeSpaceHistoryStore::History& history) {
    sorvane_rapidjson::StringBuffer buffer;
    sorvane_rapidjson::Writer<sorvane_rapidjson::StringBuffer> writer{buffer};
    const auto key = [&](std::string_view text) {
        writer.Key(text.data(), static_cast<sorvane_rapidjson::SizeType>(text.size()));
    };
    writer.StartObject();
    for (const auto& [path, readings] : history) {
        key(path);
        writer.StartArray();
        for (const auto& reading : readings) {
            writer.StartObject();
            key("date");
            writer.String(reading.date.data(), static_cast<sorvane_rapidjson::SizeType>(reading.date.size()));
            key("free");
            writer.Uint64(reading.free);
            key("total");
            writer.Uint64(reading.total);
            writer.EndObject();
        }
        writer.EndArray();
    }
    writer.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace

FreeSpaceHistoryStore::FreeSpaceHistoryStore(std::string filePath, std::size_t historyDays)
    : filePath_(std::move(filePath))
    , historyDays_(historyDays) {}

std::string FreeSpaceHistoryStore::defaultFilePath() {
    return paths::appending(paths::appending(userfolders::applicationSupport(), "Sorvane"),
                            "free-space-history.json");
}

std::string FreeSpaceHistoryStore::dayKey(Date moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    ::tzset(); // the zone may have changed since the last call
    std::tm local{};
    ::localtime_r(&seconds, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
    return {text.data(), length};
}

std::string FreeSpaceHistoryStore::todayKey() {
    return dayKey(std::chrono::system_clock::now());
}

FreeSpaceHistoryStore::History FreeSpaceHistoryStore::load() const {
    try {
        return decodeHistory(simdjson::padded_string::load(filePath_));
    } catch (const simdjson::simdjson_error&) {
        return {};
    }
}

void FreeSpaceHistoryStore::save(const History& history) const {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path{filePath_}.parent_path(), ignored);
    try {
        atomicfile::writeAtomically(filePath_, encodeHistory(history));
    } catch (const Error&) {
        // The history is shown from memory; the next refresh tries again.
    }
}

FreeSpaceHistoryStore::History FreeSpaceHistoryStore::record(const std::vector<MountedVolume>& volumes) {
    const std::scoped_lock operation{operation_};
    History history = load();
    const std::string today = todayKey();
    for (const auto& volume : volumes) {
        // A key that is not UTF-8 would make the whole file unreadable as JSON.
        if (!volume.totalCapacity || !volume.availableCapacity || !text::isValidUtf8(volume.path)) {
            continue;
        }
        auto& readings = history[volume.path];
        std::erase_if(readings, [&](const FreeSpaceSnapshot& reading) { return reading.date == today; });
        readings.push_back(
            {.date = today, .free = *volume.availableCapacity, .total = *volume.totalCapacity});
        std::stable_sort(
            readings.begin(), readings.end(),
            [](const FreeSpaceSnapshot& a, const FreeSpaceSnapshot& b) { return a.date < b.date; });
        if (readings.size() > historyDays_) {
            readings.erase(readings.begin(), readings.end() - static_cast<std::ptrdiff_t>(historyDays_));
        }
    }
    save(history);
    return history;
}

} // namespace sorvane
