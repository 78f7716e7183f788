#include <sorvane/core/FileCategory.h>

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

} // namespace

FileCategory categoryForExtension(std::string_view lowerCasedExtension) {
    if (lowerCasedExtension.empty() || lowerCasedExtension.size() > 5) {
        return FileCategory::other;
    }
    for (const auto& [extension, category] : extensionTable) {
        if (extension == lowerCasedExtension) {
            return category;
        }
    }
    return FileCategory::other;
}

} // namespace sorvane
