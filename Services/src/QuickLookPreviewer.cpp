/*
 * Keeps one path in a process-wide instance; preview() stores it before calling the presenter,
 * which can then read it back as the single item.
 */
#include <sorvane/services/QuickLookPreviewer.h>

namespace sorvane {

QuickLookPreviewer& QuickLookPreviewer::shared() {
    static QuickLookPreviewer previewer;
    return previewer;
}

void QuickLookPreviewer::preview(const std::string& path) {
    previewURL_ = path;
    if (presenter_ != nullptr) {
        presenter_->present(*this);
    }
}

std::size_t QuickLookPreviewer::numberOfPreviewItems() const {
    return previewURL_ ? 1 : 0;
}

std::optional<std::string> QuickLookPreviewer::previewItem(std::size_t) const {
    return previewURL_;
}

} // namespace sorvane
