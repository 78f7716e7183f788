#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <QtGlobal>
#include <simdjson.h>
#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/PrivateFolders.h>
#include <sorvane/core/StoredFile.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UserFolders.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>
#include <sorvane/services/Logging.h>

// The project's one RapidJSON set-up (its namespace, SIMD and sanitizer settings), shared with the core.
#include <sorvane/core/detail/RapidJson.h>

namespace sorvane {
namespace {

// True when nothing but white space follows the value just read.
bool atEnd(simdjson::ondemand::document& document) {
    const char* location = nullptr;
    return document.current_location().get(location) == simdjson::OUT_OF_BOUNDS;
}

std::optional<std::vector<FreeSpaceSnapshot>> decodeReadings(std::string_view json) {
    try {
        const simdjson::padded_string padded{json};
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document = parser.iterate(padded);
        std::vector<FreeSpaceSnapshot> readings;
        for (auto element : document.get_array()) {
            auto reading = element.get_object();
            FreeSpaceSnapshot snapshot;
            snapshot.date = std::string{std::string_view{reading["date"].get_string()}};
            snapshot.free = reading["free"].get_uint64();
            snapshot.total = reading["total"].get_uint64();
            readings.push_back(std::move(snapshot));
        }
        if (!atEnd(document)) {
            return std::nullopt;
        }
        return readings;
    } catch (const simdjson::simdjson_error&) {
        return std::nullopt;
    }
}

struct DecodedHistory {
    FreeSpaceHistoryStore::History history;
    bool damaged = false;
};

// Each volume's list is decoded on its own, so damage inside one list costs that volume only. Damage
// to the object itself ends the decoding there, keeping the volumes read before it.
DecodedHistory decodeHistory(std::string_view json) {
    DecodedHistory decoded;
    try {
        const simdjson::padded_string padded{json};
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document = parser.iterate(padded);
        for (auto field : document.get_object()) {
            std::string path{std::string_view{field.unescaped_key()}};
            simdjson::ondemand::array list;
            std::string_view text;
            std::optional<std::vector<FreeSpaceSnapshot>> readings;
            if (field.value().get_array().get(list) == simdjson::SUCCESS &&
                list.raw_json().get(text) == simdjson::SUCCESS) {
                readings = decodeReadings(text);
            }
            if (readings) {
                decoded.history[std::move(path)] = std::move(*readings);
            } else {
                decoded.damaged = true;
            }
        }
        decoded.damaged = decoded.damaged || !atEnd(document);
    } catch (const simdjson::simdjson_error&) {
        decoded.damaged = true;
    }
    return decoded;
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

FreeSpaceHistoryStore::Loaded FreeSpaceHistoryStore::load() {
    const std::string aside = filePath_ + unreadableSuffix;
    std::optional<std::string> content;
    try {
        content = StoredFile::readAll(filePath_, maxFileBytes);
    } catch (const StoredFileError& error) {
        if (error.reason() == StoredFileError::Reason::systemError) {
            // Perhaps passing, and the file may be intact: it is left alone and read again next time.
            reportOnce(std::string{error.what()} + " The free-space history is kept as it is.");
            return {{}, Loaded::Save::never};
        }
        // No read can succeed while this stands at the path: it is moved aside whole.
        if (::rename(filePath_.c_str(), aside.c_str()) != 0) {
            reportOnce(std::string{error.what()} + " It could not be moved aside and is kept as it is.");
            return {{}, Loaded::Save::never};
        }
        report(std::string{error.what()} + " It was moved to \u201c" + aside + "\u201d.");
        return {};
    }
    problemReported_ = false;
    if (!content) {
        return {};
    }
    DecodedHistory decoded = decodeHistory(*content);
    if (decoded.damaged) {
        // The readings that could be decoded go on; the file as it was is kept beside them.
        const std::string damage = "The free-space history \u201c" + filePath_ + "\u201d is damaged";
        try {
            atomicfile::writeAtomically(aside, *content);
        } catch (const Error& error) {
            reportOnce(damage + " and could not be copied aside (" + error.what() +
                       "); it is kept as it is.");
            return {std::move(decoded.history), Loaded::Save::never};
        }
        report(damage + "; it was copied to \u201c" + aside + "\u201d and its readable volumes kept.");
    }
    return {std::move(decoded.history)};
}

void FreeSpaceHistoryStore::report(const std::string& message) {
    qCWarning(servicesLog, "%s", message.c_str());
}

void FreeSpaceHistoryStore::reportOnce(const std::string& message) {
    if (!problemReported_) {
        problemReported_ = true;
        report(message);
    }
}

void FreeSpaceHistoryStore::save(const History& history) const {
    try {
        privatefolders::create(std::filesystem::path{filePath_}.parent_path());
        atomicfile::writeAtomically(filePath_, encodeHistory(history));
    } catch (const Error&) {
        // The history is shown from memory; the next refresh tries again.
    }
}

FreeSpaceHistoryStore::History FreeSpaceHistoryStore::record(const std::vector<MountedVolume>& volumes) {
    const std::scoped_lock operation{operation_};
    Loaded loaded = load();
    History& history = loaded.history;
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
    if (loaded.save == Loaded::Save::afterRecording) {
        save(history);
    }
    return std::move(history);
}

} // namespace sorvane
