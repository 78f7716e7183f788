#include <sorvane/core/FileCategory.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <array>
#include <utility>

namespace sorvane {
namespace {

constexpr std::pair<std::string_view, FileCategory> extensionTable[] = {
    {"jpg", FileCategory::images},      {"jpeg", FileCategory::images},     {"png", FileCategory::images},
    {"gif", FileCategory::images},      {"heic", FileCategory::images},     {"tiff", FileCategory::images},
    {"webp", FileCategory::images},     {"svg", FileCategory::images},      {"mov", FileCategory::video},
    {"mp4", FileCategory::video},       {"m4v", FileCategory::video},       {"avi", FileCategory::video},
    {"mkv", FileCategory::video},       {"webm", FileCategory::video},      {"mp3", FileCategory::audio},
    {"m4a", FileCategory::audio},       {"wav", FileCategory::audio},       {"aac", FileCategory::audio},
    {"flac", FileCategory::audio},      {"aiff", FileCategory::audio},      {"pdf", FileCategory::documents},
    {"doc", FileCategory::documents},   {"docx", FileCategory::documents},  {"txt", FileCategory::documents},
    {"rtf", FileCategory::documents},   {"pages", FileCategory::documents}, {"xls", FileCategory::documents},
    {"xlsx", FileCategory::documents},  {"zip", FileCategory::archives},    {"7z", FileCategory::archives},
    {"rar", FileCategory::archives},    {"tar", FileCategory::archives},    {"gz", FileCategory::archives},
    {"bz2", FileCategory::archives},    {"dmg", FileCategory::diskImages},  {"pkg", FileCategory::diskImages},
    {"mpkg", FileCategory::diskImages}, {"iso", FileCategory::diskImages},  {"swift", FileCategory::code},
    {"m", FileCategory::code},          {"mm", FileCategory::code},         {"h", FileCategory::code},
    {"js", FileCategory::code},         {"ts", FileCategory::code},         {"tsx", FileCategory::code},
    {"py", FileCategory::code},         {"rs", FileCategory::code},         {"go", FileCategory::code},
    {"java", FileCategory::code},       {"app", FileCategory::apps},
};

constexpr std::size_t longestExtension =
    std::ranges::max(extensionTable, {}, [](const auto& row) { return row.first.size(); }).first.size();

// Every extension of the table is ASCII, so a lower-cased extension can only match when its lower case
// is ASCII. Of the characters outside ASCII, only U+212A KELVIN SIGN has one ("k"); every other one
// keeps a character outside ASCII in its lower case, so it matches nothing.
constexpr bool tableIsAscii = std::ranges::all_of(extensionTable, [](const auto& row) {
    return std::ranges::all_of(row.first, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
});
static_assert(tableIsAscii, "categoryOfPath folds only ASCII letters and the Kelvin sign");
constexpr std::string_view kelvinSign = "\xE2\x84\xAA";

} // namespace

FileCategory categoryForExtension(std::string_view lowerCasedExtension) {
    if (lowerCasedExtension.empty() || lowerCasedExtension.size() > longestExtension) {
        return FileCategory::other;
    }
    for (const auto& [extension, category] : extensionTable) {
        if (extension == lowerCasedExtension) {
            return category;
        }
    }
    return FileCategory::other;
}

FileCategory categoryOfPath(std::string_view path) {
    const std::string_view extension = paths::extension(path);
    std::array<char, longestExtension> lower{};
    std::size_t length = 0;
    for (std::size_t index = 0; index < extension.size(); ++index) {
        if (length == lower.size()) {
            return FileCategory::other;
        }
        const char c = extension[index];
        if (static_cast<unsigned char>(c) < 0x80) {
            lower[length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (extension.substr(index).starts_with(kelvinSign)) {
            lower[length++] = 'k';
            index += kelvinSign.size() - 1;
        } else {
            return FileCategory::other;
        }
    }
    return categoryForExtension({lower.data(), length});
}

} // namespace sorvane
