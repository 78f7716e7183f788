#include <array>
#include <sorvane/views/kit/CategoryVisuals.h>

namespace sorvane::CategoryVisuals {
namespace {

struct Visual {
    FileCategory category;
    float red, green, blue;
    std::string_view symbol;
    std::string_view title;
};

constexpr std::array<Visual, 11> visuals{{
    {FileCategory::images, 0.3F, 0.72F, 0.95F, "photo", "Images"},
    {FileCategory::video, 0.55F, 0.42F, 0.9F, "film", "Video"},
    {FileCategory::audio, 0.78F, 0.22F, 0.62F, "music.note", "Audio"},
    {FileCategory::documents, 1.0F, 0.55F, 0.1F, "doc.text", "Documents"},
    {FileCategory::archives, 0.96F, 0.75F, 0.22F, "archivebox", "Archives"},
    {FileCategory::code, 0.34F, 0.82F, 0.55F, "chevron.left.forwardslash.chevron.right", "Code"},
    {FileCategory::apps, 0.12F, 0.48F, 0.92F, "app", "Apps"},
    {FileCategory::diskImages, 1.0F, 0.36F, 0.38F, "opticaldiscdrive", "Disk Images"},
    {FileCategory::data, 0.62F, 0.62F, 0.64F, "externaldrive", "Data"},
    {FileCategory::system, 0.42F, 0.43F, 0.47F, "gearshape", "System"},
    {FileCategory::other, 0.25F, 0.26F, 0.3F, "doc", "Other"},
}};

const Visual& visual(FileCategory category) {
    for (const auto& entry : visuals) {
        if (entry.category == category) {
            return entry;
        }
    }
    return visuals.back();
}

} // namespace

QColor color(FileCategory category) {
    const Visual& entry = visual(category);
    return QColor::fromRgbF(entry.red, entry.green, entry.blue);
}

std::string_view iconName(FileCategory category) {
    return visual(category).symbol;
}

std::string_view title(FileCategory category) {
    return visual(category).title;
}

} // namespace sorvane::CategoryVisuals
