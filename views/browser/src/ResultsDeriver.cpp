/*
 * Turns a scan result and a filter into the derivation the browser views show. Small or unfiltered
 * results are handled at once; larger ones go to the global thread pool, one at a time, and come
 * back through a queued call. A generation number, raised with each new source, decides whether a
 * finished result is still wanted. Replaced trees are handed to the releaser instead of being
 * freed here. Changing the focus derives again from the same filtered data without filtering.
 */
#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>
#include <utility>
#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/core/ScopeGuard.h>
#include <sorvane/views/browser/ResultsDeriver.h>

namespace sorvane {

ResultsDeriver::ResultsDeriver(QObject* parent)
    : QObject(parent) {}

// The trees go to the releasing thread, which frees them before it ends.
ResultsDeriver::~ResultsDeriver() {
    if (current_) {
        releaser_.release(std::move(current_->filtered));
    }
    if (result_) {
        releaser_.release(std::move(*result_));
    }
    releaser_.release(std::move(recommendedFor_));
}

void ResultsDeriver::setSource(const std::optional<ScanResult>& result, const ScanFilter& filter) {
    const ScopeGuard announce{[this] { Q_EMIT filteringChanged(); }};
    // Raised first, so a worker still running for the previous source finds its number out of date
    // when it finishes. The waiting request belongs to an old source too and is dropped.
    ++generation_;
    pending_.reset();
    if (result_) {
        releaser_.release(std::move(*result_));
    }
    result_ = result;
    if (!result) {
        replaceCurrent(std::nullopt);
        return;
    }
    Request request{*result, filter};
    // These cases finish before the call returns. A worker may still be running at that point, but
    // its result no longer matches the generation and is discarded.
    if (!filter.isActive() || result->totalFiles + result->totalDirs < workerThreshold) {
        show(std::make_shared<const FilteredScanResult>(
            ScanSearchIndex::filter(request.result, request.filter, std::chrono::system_clock::now())));
        return;
    }
    // Only the newest request waits: if B and then C arrive while A is being filtered, C replaces
    // B and B is never filtered.
    if (running_) {
        pending_ = std::move(request);
        return;
    }
    startFiltering(std::move(request));
}

void ResultsDeriver::startFiltering(Request request) {
    running_ = true;
    const std::uint64_t generation = generation_;
    runningFor_ = generation;
    QPointer<ResultsDeriver> self{this};
    // The request is moved into the task, so the worker reads its own copy and none of this
    // object's members.
    QThreadPool::globalInstance()->start([self, generation, request = std::move(request)] {
        auto filtered = std::make_shared<const FilteredScanResult>(
            ScanSearchIndex::filter(request.result, request.filter, std::chrono::system_clock::now()));
        // Posted to the application, which outlives every view; the browser is looked up there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, filtered = std::move(filtered)]() mutable {
                if (self) {
                    self->finishFiltering(generation, std::move(filtered));
                }
            },
            Qt::QueuedConnection);
    });
}

void ResultsDeriver::finishFiltering(std::uint64_t generation,
                                     std::shared_ptr<const FilteredScanResult> filtered) {
    // Cleared before the waiting request is started, since startFiltering sets it again.
    running_ = false;
    // A result started as generation 3 is released unseen if the source has moved on to 4.
    if (generation == generation_) {
        show(std::move(filtered));
    } else {
        releaser_.release(std::move(filtered));
    }
    // A waiting request always belongs to the current generation, because setSource clears it on
    // each change. It can therefore start under the present number.
    if (pending_) {
        Request next = std::move(*pending_);
        pending_.reset();
        startFiltering(std::move(next));
    }
}

// With nothing to show yet, the path is only stored and takes effect at the next show().
void ResultsDeriver::setFocusedPath(std::optional<std::string> path) {
    focusedPath_ = std::move(path);
    if (current_) {
        replaceCurrent(derive(current_->filtered, focusedPath_));
    }
}

void ResultsDeriver::show(std::shared_ptr<const FilteredScanResult> filtered) {
    replaceCurrent(derive(std::move(filtered), focusedPath_));
}

void ResultsDeriver::replaceCurrent(std::optional<BrowserDerivation> next) {
    // The old one stays alive until the views have taken the new one: they point into it.
    std::optional<BrowserDerivation> old = std::exchange(current_, std::move(next));
    Q_EMIT derivationChanged();
    if (old) {
        releaser_.release(std::move(old->filtered));
    }
}

const std::vector<CleanupRecommendation>& ResultsDeriver::recommendations(const CleanupEngine& engine,
                                                                          DeveloperRules developer) {
    const auto filtered = current_ ? current_->filtered : nullptr;
    // The list is rebuilt only when the filtered result or the rules change; moving the focus
    // keeps the same pointer and so the same list. Holding recommendedFor_ keeps the old result
    // alive, so a new one cannot reuse its address and pass for it. The returned reference shows
    // new contents after a later rebuild.
    if (filtered != recommendedFor_ || developer != recommendedWith_) {
        recommendations_ = filtered ? engine.recommendations(filtered->root, developer)
                                    : std::vector<CleanupRecommendation>{};
        releaser_.release(std::move(recommendedFor_));
        recommendedFor_ = filtered;
        recommendedWith_ = developer;
    }
    return recommendations_;
}

} // namespace sorvane
