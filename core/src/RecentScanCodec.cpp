#include "RecentScanCodec.h"
#include <sorvane/core/detail/RapidJson.h>

#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/Text.h>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>

namespace sorvane::json {
namespace {

static_assert(decodePadding >= simdjson::SIMDJSON_PADDING);

using simdjson::ondemand::object;
using simdjson::ondemand::value;

using Member = std::variant<std::string RecentScan::*, std::uint64_t RecentScan::*>;

struct Key {
    std::string_view name;
    Member member;
};

// In declared order, the order in which a missing key is reported.
const std::array<Key, 8> keys{{
    {"id", &RecentScan::id},
    {"targetPath", &RecentScan::targetPath},
    {"rootName", &RecentScan::rootName},
    {"totalSize", &RecentScan::totalSize},
    {"totalFiles", &RecentScan::totalFiles},
    {"totalDirs", &RecentScan::totalDirs},
    {"scannedAt", &RecentScan::scannedAt},
    {"durationMs", &RecentScan::durationMs},
}};

// In code-point order, the order they are written in.
const std::array<Key, 8> sortedKeys = [] {
    std::array<Key, 8> sorted = keys;
    std::ranges::sort(sorted, {}, &Key::name);
    return sorted;
}();

[[noreturn]] void fail(std::size_t entry, std::string_view key, std::string_view problem) {
    throw Error{"entry " + std::to_string(entry + 1) + ": \u201c" + std::string{key} + "\u201d " +
                std::string{problem}};
}

void read(value& field, std::string& out, std::size_t entry, std::string_view key) {
    std::string_view text;
    if (field.get_string().get(text) != simdjson::SUCCESS) {
        fail(entry, key, "must be a string");
    }
    out.assign(text);
}

void read(value& field, std::uint64_t& out, std::size_t entry, std::string_view key) {
    if (field.get_uint64().get(out) != simdjson::SUCCESS) {
        fail(entry, key, "must be a whole number from 0 to 18446744073709551615");
    }
}

RecentScan decodeEntry(object entryObject, std::size_t entry) {
    RecentScan scan;
    std::array<bool, keys.size()> seen{};
    for (auto member : entryObject) {
        simdjson::ondemand::field field;
        std::string_view name;
        if (std::move(member).get(field) != simdjson::SUCCESS ||
            field.unescaped_key().get(name) != simdjson::SUCCESS) {
            throw Error{"entry " + std::to_string(entry + 1) + " is not a valid object"};
        }
        const auto* const key = std::ranges::find(keys, name, &Key::name);
        if (key == keys.end()) {
            continue; // unknown keys are ignored
        }
        seen[static_cast<std::size_t>(key - keys.begin())] = true;
        std::visit([&](auto target) { read(field.value(), scan.*target, entry, name); }, key->member);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!seen[i]) {
            fail(entry, keys[i].name, "is missing");
        }
    }
    return scan;
}

} // namespace

std::vector<RecentScan> decodeRecentScansPadded(std::string_view json) {
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::array entries;
    const simdjson::padded_string_view padded{json.data(), json.size(), json.size() + decodePadding};
    if (const auto error = parser.iterate(padded).get(document); error != simdjson::SUCCESS) {
        throw Error{simdjson::error_message(error)};
    }
    if (const auto error = document.get_array().get(entries); error != simdjson::SUCCESS) {
        throw Error{error == simdjson::INCORRECT_TYPE ? "it is not a list of scans"
                                                      : simdjson::error_message(error)};
    }
    std::vector<RecentScan> scans;
    for (auto element : entries) {
        object entryObject;
        if (const auto error = element.get_object().get(entryObject); error != simdjson::SUCCESS) {
            throw Error{"entry " + std::to_string(scans.size() + 1) + " is not an object (" +
                        simdjson::error_message(error) + ")"};
        }
        scans.push_back(decodeEntry(entryObject, scans.size()));
    }
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) {
        throw Error{"there is more text after the list of scans"};
    }
    return scans;
}

std::string encodeRecentScans(const std::vector<RecentScan>& scans) {
    sorvane_rapidjson::StringBuffer buffer;
    sorvane_rapidjson::PrettyWriter<sorvane_rapidjson::StringBuffer> writer{buffer};
    writer.SetIndent(' ', 2);
    const auto write = [&writer](std::string_view key, const auto& fieldValue) {
        writer.Key(key.data(), static_cast<sorvane_rapidjson::SizeType>(key.size()));
        if constexpr (std::is_same_v<std::decay_t<decltype(fieldValue)>, std::string>) {
            // The same rule as the snapshot writer's, so an entry and its snapshot name the same folder.
            const std::string valid = text::replacingIllFormedUtf8(fieldValue);
            writer.String(valid.data(), static_cast<sorvane_rapidjson::SizeType>(valid.size()));
        } else {
            writer.Uint64(fieldValue);
        }
    };
    writer.StartArray();
    for (const RecentScan& scan : scans) {
        writer.StartObject();
        for (const Key& key : sortedKeys) {
            std::visit([&](auto member) { write(key.name, scan.*member); }, key.member);
        }
        writer.EndObject();
    }
    writer.EndArray();
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace sorvane::json
