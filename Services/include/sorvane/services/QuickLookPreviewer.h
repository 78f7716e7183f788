#pragma once
// The one shared file preview: remembers the file to show (a new preview replaces the old one) and
// serves it as the preview window's data source. Main thread only.

#include <optional>
#include <sorvane/services/PreviewDataSource.h>
#include <sorvane/services/PreviewPresenter.h>
#include <string>

namespace sorvane {

class QuickLookPreviewer final : public PreviewDataSource {
public:
    // Created on first use.
    [[nodiscard]] static QuickLookPreviewer& shared();

    QuickLookPreviewer() = default;

    // The window previews are shown in (non-owning; the application keeps it alive while installed).
    // Without one, `preview` only remembers the file.
    void setPresenter(PreviewPresenter* presenter) noexcept { presenter_ = presenter; }

    // Replaces the item and shows it.
    void preview(const std::string& path);

    [[nodiscard]] const std::optional<std::string>& previewURL() const noexcept { return previewURL_; }

    // 1 while an item is remembered, else 0.
    [[nodiscard]] std::size_t numberOfPreviewItems() const override;
    // The remembered item, whatever the index.
    [[nodiscard]] std::optional<std::string> previewItem(std::size_t index) const override;

private:
    std::optional<std::string> previewURL_;
    PreviewPresenter* presenter_ = nullptr;
};

} // namespace sorvane
