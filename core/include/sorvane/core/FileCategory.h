#pragma once
// The kind of content a file holds, assigned to every scanned node.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class FileCategory {
    images,
    video,
    audio,
    documents,
    archives,
    code,
    apps,
    diskImages,
    data,
    system,
    other
};

template <> struct RawValues<FileCategory> {
    static constexpr std::array<std::pair<FileCategory, std::string_view>, 11> table{{
        {FileCategory::images, "images"},
        {FileCategory::video, "video"},
        {FileCategory::audio, "audio"},
        {FileCategory::documents, "documents"},
        {FileCategory::archives, "archives"},
        {FileCategory::code, "code"},
        {FileCategory::apps, "apps"},
        {FileCategory::diskImages, "diskImages"},
        {FileCategory::data, "data"},
        {FileCategory::system, "system"},
        {FileCategory::other, "other"},
    }};
};

// The category of a lower-cased file extension ("" for none): the one table shared by the scanner
// helper, the duplicate finder and the Smart Scan walk. Never gives `data` or `system`.
[[nodiscard]] FileCategory categoryForExtension(std::string_view lowerCasedExtension);

// The category of a name or path from its extension, in any case: the same as `categoryForExtension`
// of the extension's full Unicode lower case, worked out without ICU, so the scanner helper does not
// load it. Bytes that are not UTF-8 match nothing.
[[nodiscard]] FileCategory categoryOfPath(std::string_view path);

} // namespace sorvane
