#pragma once
// The window that shows file previews (the design's Quick Look panel). The application provides it
// (a Qt Widgets window); the services only tell it what to show.

#include <sorvane/services/PreviewDataSource.h>

namespace sorvane {

class PreviewPresenter {
public:
    PreviewPresenter() = default;
    PreviewPresenter(const PreviewPresenter&) = delete;
    PreviewPresenter& operator=(const PreviewPresenter&) = delete;
    virtual ~PreviewPresenter() = default;

    // Takes `source` as its data source (non-owning; it outlives the window's use of it), asks it
    // again for its items, and comes to the front as the active window of an active application.
    virtual void present(const PreviewDataSource& source) = 0;
};

} // namespace sorvane
