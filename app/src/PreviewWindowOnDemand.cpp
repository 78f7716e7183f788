#include <sorvane/app/PreviewWindowOnDemand.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/preview/PreviewWindow.h>
#include <sorvane/views/kit/PlatformActions.h>

namespace sorvane {

PreviewWindowOnDemand::PreviewWindowOnDemand() = default;
PreviewWindowOnDemand::~PreviewWindowOnDemand() = default;

void PreviewWindowOnDemand::present(const PreviewDataSource& source) {
    if (!window_) {
        window_ = std::make_unique<PreviewWindow>();
        window_->setObjectName(QStringLiteral("previewWindow"));
        // "Open" from the preview follows the same rule as every open: nothing that could run.
        window_->setOpenAction(
            [](const std::string& path) { PlatformActions::openFile(paths::escapedPath(path)); });
    }
    window_->present(source);
}

} // namespace sorvane
