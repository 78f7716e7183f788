#pragma once
// Works out, and keeps, what the results browser shows: the filtered result only when the result or
// the filter changes, the focus and crumbs only when the focus changes, the recommendations only when
// asked for. A million-node result is never filtered again for a repaint or a hover.
//
// Filtering a large result runs on a worker; until it is done the last finished derivation stays
// current, and only the newest request is run after the one in flight. GUI thread only.

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/store/BackgroundReleaser.h>
#include <sorvane/views/browser/BrowserDerivation.h>
#include <string>
#include <vector>

namespace sorvane {

class ResultsDeriver final : public QObject {
    Q_OBJECT

public:
    // Results with fewer entries than this are filtered on the GUI thread: well within a frame, and
    // what is shown never lags behind the filter.
    static constexpr std::uint64_t workerThreshold = 20000;

    explicit ResultsDeriver(QObject* parent = nullptr);
    ~ResultsDeriver() override;

    // A new result or filter: filters again. No result clears the derivation.
    void setSource(const std::optional<ScanResult>& result, const ScanFilter& filter);
    // A new focus: resolves it again in the current filtered result.
    void setFocusedPath(std::optional<std::string> path);

    // Absent while there is no result, and while the first filtering of a result is still running.
    [[nodiscard]] const std::optional<BrowserDerivation>& current() const noexcept { return current_; }
    [[nodiscard]] const std::optional<ScanResult>& result() const noexcept { return result_; }
    // Whether the filtering of the current result and filter is still on its way.
    [[nodiscard]] bool isFiltering() const noexcept {
        return running_ && (runningFor_ == generation_ || pending_);
    }

    // The cleanup recommendations of the whole filtered tree; computed at the first call after the
    // filtered result or the developer choice changed, then kept.
    [[nodiscard]] const std::vector<CleanupRecommendation>& recommendations(const CleanupEngine& engine,
                                                                            DeveloperRules developer);

Q_SIGNALS:
    // The derivation (filtered result, focus or crumbs) changed.
    void derivationChanged();
    // `isFiltering()` may have changed.
    void filteringChanged();

private:
    struct Request {
        ScanResult result;
        ScanFilter filter;
    };
    void startFiltering(Request request);
    void finishFiltering(std::uint64_t generation, std::shared_ptr<const FilteredScanResult> filtered);
    void show(std::shared_ptr<const FilteredScanResult> filtered);
    void replaceCurrent(std::optional<BrowserDerivation> next);

    std::optional<ScanResult> result_;
    std::optional<std::string> focusedPath_;
    std::optional<BrowserDerivation> current_;
    std::uint64_t generation_ = 0;
    bool running_ = false;
    std::uint64_t runningFor_ = 0; // the generation the running filtering was started for
    std::optional<Request> pending_;

    std::shared_ptr<const FilteredScanResult> recommendedFor_;
    DeveloperRules recommendedWith_ = DeveloperRules::excluded;
    std::vector<CleanupRecommendation> recommendations_;

    // Last, so it goes first: trees it still holds are freed before the rest comes down.
    BackgroundReleaser releaser_;
};

} // namespace sorvane
