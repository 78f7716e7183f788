#pragma once
// The shared preview's presenter, which builds the preview window the first time a file is previewed:
// most runs never preview anything, and the window's widgets would cost start-up time.

#include <memory>
#include <sorvane/services/PreviewPresenter.h>

namespace sorvane {

class PreviewWindow;

class PreviewWindowOnDemand final : public PreviewPresenter {
public:
    PreviewWindowOnDemand();
    ~PreviewWindowOnDemand() override;

    void present(const PreviewDataSource& source) override;

private:
    std::unique_ptr<PreviewWindow> window_;
};

} // namespace sorvane
