#pragma once
// How a store job runs: its blocking work on a worker thread, its outcome queued back to the GUI thread.

#include <QMetaObject>
#include <QPointer>
#include <exception>
#include <sorvane/store/ScanStore.h>

namespace sorvane {

template <class T>
void ScanStore::runJob(const TaskHandle& job, std::function<T(std::stop_token)> work,
                       std::function<void(ScanStore&, std::optional<T>, std::exception_ptr)> finish) {
    // Warning: the worker may touch no store field; it only queues calls through post().
    jobs_.start(job, [this, work = std::move(work), finish = std::move(finish)](std::stop_token stop) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(work(stop));
        } catch (...) {
            error = std::current_exception();
        }
        post([finish, value = std::move(value), error](ScanStore& store) mutable {
            finish(store, std::move(value), error);
        });
    });
}

} // namespace sorvane
