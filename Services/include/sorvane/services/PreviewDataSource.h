#pragma once
// What a preview window shows: it asks how many items there are and which item is at an index.

#include <cstddef>
#include <optional>
#include <string>

namespace sorvane {

class PreviewDataSource {
public:
    PreviewDataSource() = default;
    PreviewDataSource(const PreviewDataSource&) = delete;
    PreviewDataSource& operator=(const PreviewDataSource&) = delete;
    virtual ~PreviewDataSource() = default;

    [[nodiscard]] virtual std::size_t numberOfPreviewItems() const = 0;
    // The path of the item at `index`; absent when there is none.
    [[nodiscard]] virtual std::optional<std::string> previewItem(std::size_t index) const = 0;
};

} // namespace sorvane
