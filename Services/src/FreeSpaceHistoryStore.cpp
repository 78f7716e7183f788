#include <algorithm>
#include <cerrno>
#include <chrono>
#include <array>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <QtGlobal>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>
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

// All or nothing for one list: a missing field, a wrong type or a negative number raises
// simdjson_error, and the readings gathered so far are dropped with it.
std::optional<std::vector<FreeSpaceSnapshot>> decodeReadings(std::string_view json) {
    try {
        const simdjson::padded_string padded{json};
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document = parser.iterate(padded);
        std::vector<FreeSpaceSnapshot> readings;
        for (auto element : document.get_array()) {
            auto reading = element.get_object();
            FreeSpaceSnapshot snapshot;
            // Copied into an owned string, because the view points into the parser's memory, which
            // ends with this function.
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

// Both members can be set at once: damage does not empty the history, which holds the volumes that
// did decode.
struct DecodedHistory {
    FreeSpaceHistoryStore::History history;
    bool damaged = false;
};

std::size_t skipSpace(std::string_view json, std::size_t at) {
    while (at < json.size() &&
           (json[at] == ' ' || json[at] == '\t' || json[at] == '\n' || json[at] == '\r')) {
        ++at;
    }
    return at;
}

// Past the closing quote of the text whose opening quote is at `at`; npos when it never closes.
std::size_t endOfText(std::string_view json, std::size_t at) {
    for (std::size_t index = at + 1; index < json.size(); ++index) {
        if (json[index] == '\\') {
            ++index;
        } else if (json[index] == '"') {
            return index + 1;
        }
    }
    return std::string_view::npos;
}

// The list that `json` opens with, up to its matching bracket; all of `json` when it never closes
// (that list then fails to decode on its own).
std::string_view leadingList(std::string_view json) {
    std::size_t depth = 0;
    for (std::size_t index = 0; index < json.size(); ++index) {
        switch (json[index]) {
        case '"':
            index = endOfText(json, index);
            if (index == std::string_view::npos) {
                return json;
            }
            --index;
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            if (--depth == 0) {
                return json.substr(0, index + 1);
            }
            break;
        default:
            break;
        }
    }
    return json;
}

std::optional<std::string> decodedKey(std::string_view quoted) {
    try {
        const simdjson::padded_string padded{quoted};
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document = parser.iterate(padded);
        return std::string{std::string_view{document.get_string()}};
    } catch (const simdjson::simdjson_error&) {
        return std::nullopt;
    }
}

// The volumes of a damaged file, found by their keys alone: a text followed by ":" and "[" can only be a
// volume's path, since readings hold texts and numbers only. Each list is read up to the next such key,
// so a lost bracket, brace or comma in one list costs that volume only, never the ones after it.
FreeSpaceHistoryStore::History salvagedHistory(std::string_view json) {
    FreeSpaceHistoryStore::History history;
    struct Volume {
        std::string_view key;
        std::size_t listStart;
    };
    std::vector<Volume> volumes;
    std::vector<std::size_t> ends; // where each volume's text ends: the next volume's key, or the end
    for (std::size_t at = json.find('"'); at != std::string_view::npos; at = json.find('"', at)) {
        const std::size_t close = endOfText(json, at);
        if (close == std::string_view::npos) {
            break;
        }
        const std::size_t colon = skipSpace(json, close);
        const std::size_t list =
            colon < json.size() && json[colon] == ':' ? skipSpace(json, colon + 1) : colon;
        if (list != colon && list < json.size() && json[list] == '[') {
            if (!volumes.empty()) {
                ends.push_back(at);
            }
            volumes.push_back({json.substr(at, close - at), list});
            at = list + 1;
        } else {
            at = close;
        }
    }
    ends.push_back(json.size());
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const Volume& volume = volumes[index];
        const std::string_view text = json.substr(volume.listStart, ends[index] - volume.listStart);
        std::optional<std::string> path = decodedKey(volume.key);
        std::optional<std::vector<FreeSpaceSnapshot>> readings;
        if (path) {
            readings = decodeReadings(leadingList(text));
        }
        if (readings) {
            history[std::move(*path)] = std::move(*readings);
        }
    }
    return history;
}

// Each volume's list is decoded on its own. When anything is wrong, the file is read again volume by
// volume, so that every list that still reads is kept.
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
            if (!readings) {
                decoded.damaged = true;
                break;
            }
            decoded.history[std::move(path)] = std::move(*readings);
        }
        decoded.damaged = decoded.damaged || !atEnd(document);
    } catch (const simdjson::simdjson_error&) {
        decoded.damaged = true;
    }
    if (decoded.damaged) {
        decoded.history = salvagedHistory(json);
    }
    return decoded;
}

// Writes strings with explicit lengths, as the views passed to the key helper need not end in a
// NUL.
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
    // A day such as "2031-04-09" has fixed-width fields, largest unit first, so comparing keys as
    // text orders them by date.
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
    return {text.data(), length};
}

std::string FreeSpaceHistoryStore::todayKey() {
    return dayKey(std::chrono::system_clock::now());
}

std::string FreeSpaceHistoryStore::damagedCopyPath() const {
    // UTC to the microsecond, so that names sort as the copies were made and two never meet.
    const auto now =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    for (auto moment = now;; moment += std::chrono::microseconds{1}) {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
        std::tm utc{};
        ::gmtime_r(&seconds, &utc);
        std::array<char, 32> stamp{};
        const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H%M%S", &utc);
        const auto micros = (moment.time_since_epoch() % std::chrono::seconds{1}).count();
        std::array<char, 16> fraction{};
        std::snprintf(fraction.data(), fraction.size(), ".%06lldZ", static_cast<long long>(micros));
        std::string path =
            filePath_ + unreadableSuffix + "-" + std::string{stamp.data(), length} + fraction.data();
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            return path;
        }
    }
}

void FreeSpaceHistoryStore::removeOldDamagedCopies() const {
    const std::filesystem::path file{filePath_};
    const std::string prefix = file.filename().string() + unreadableSuffix + "-";
    std::vector<std::string> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator{file.parent_path(), error}) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) {
            copies.push_back(name);
        }
    }
    std::ranges::sort(copies);
    if (copies.size() <= keptDamagedCopies) {
        return;
    }
    copies.resize(copies.size() - keptDamagedCopies);
    for (const std::string& name : copies) {
        // Only files: a folder that once stood at the path and was moved aside is the user's to remove.
        if (::unlink((file.parent_path() / name).c_str()) != 0 && errno != EISDIR) {
            report("Could not remove the old damaged free-space history “" + name + "”.");
        }
    }
}

FreeSpaceHistoryStore::Loaded FreeSpaceHistoryStore::load() {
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
        const std::string aside = damagedCopyPath();
        if (::rename(filePath_.c_str(), aside.c_str()) != 0) {
            reportOnce(std::string{error.what()} + " It could not be moved aside and is kept as it is.");
            return {{}, Loaded::Save::never};
        }
        report(std::string{error.what()} + " It was moved to “" + aside + "”.");
        removeOldDamagedCopies();
        return {};
    }
    problemReported_ = false;
    if (!content) {
        return {};
    }
    DecodedHistory decoded = decodeHistory(*content);
    if (decoded.damaged) {
        // The readings that could be decoded go on; the file as it was is kept beside them, each damage
        // in a copy of its own.
        const std::string damage = "The free-space history “" + filePath_ + "” is damaged";
        const std::string aside = damagedCopyPath();
        try {
            atomicfile::writeAtomically(aside, *content);
        } catch (const Error& error) {
            reportOnce(damage + " and could not be copied aside (" + error.what() +
                       "); it is kept as it is.");
            return {std::move(decoded.history), Loaded::Save::never};
        }
        report(damage + "; it was copied to “" + aside + "” and its readable volumes kept.");
        removeOldDamagedCopies();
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

// Creates the parent folder first, so that a first save has somewhere to write.
void FreeSpaceHistoryStore::save(const History& history) const {
    try {
        privatefolders::create(std::filesystem::path{filePath_}.parent_path());
        atomicfile::writeAtomically(filePath_, encodeHistory(history));
    } catch (const Error&) {
        // The history is shown from memory; the next refresh tries again.
    }
}

// The lock spans loading, changing and saving: two overlapping calls on this store would otherwise
// start from the same file, and the later save would drop the earlier one's readings. Volumes
// absent from the list keep their stored readings.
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
        // Removing today's entry first leaves one reading a day, the latest: a second call on the
        // same day replaces the first.
        std::erase_if(readings, [&](const FreeSpaceSnapshot& reading) { return reading.date == today; });
        readings.push_back(
            {.date = today, .free = *volume.availableCapacity, .total = *volume.totalCapacity});
        // Decoding does not check the order of a stored list, and the clock may have been set back
        // since the last reading. The trimming below relies on the oldest standing first.
        std::stable_sort(
            readings.begin(), readings.end(),
            [](const FreeSpaceSnapshot& a, const FreeSpaceSnapshot& b) { return a.date < b.date; });
        if (readings.size() > historyDays_) {
            // The limit counts readings, not calendar days: with a limit of 30, a list of 31 loses
            // its first entry, however far apart the dates are.
            readings.erase(readings.begin(), readings.end() - static_cast<std::ptrdiff_t>(historyDays_));
        }
    }
    // When saving is barred, today's readings reach the caller only.
    if (loaded.save == Loaded::Save::afterRecording) {
        save(history);
    }
    // The name is a reference into the loaded result, so without the move the whole map would be
    // copied.
    return std::move(history);
}

} // namespace sorvane
