#include <sorvane/core/WorkerTeam.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sorvane {

namespace {

constexpr std::uint64_t nextRound = std::uint64_t{1} << 32;

} // namespace

WorkerTeam::WorkerTeam(std::size_t threads) {
    threads_.reserve(threads);
    try {
        for (std::size_t index = 0; index < threads; ++index) {
            threads_.emplace_back([this, index] { serve(index); });
        }
    } catch (...) {
        endThreads(); // the ones started, so they can be joined
        throw;
    }
}

WorkerTeam::~WorkerTeam() {
    finishRound();
    endThreads();
}

void WorkerTeam::endThreads() {
    ending_.store(true);
    round_.fetch_add(nextRound);
    round_.notify_all();
}

WorkerTeam::Round WorkerTeam::start(std::size_t count, std::function<void()> job) {
    if (running_.load() != 0) {
        throw std::logic_error("A worker team was given a round while another one runs.");
    }
    job_ = std::move(job);
    failure_ = nullptr;
    const std::size_t taking = std::min(count, threads_.size());
    running_.store(taking);
    // The release publishes the job to the threads that see the new round.
    const std::uint64_t number = (round_.load() >> 32) + 1;
    round_.store((number << 32) | taking, std::memory_order_release);
    round_.notify_all();
    return Round{this};
}

void WorkerTeam::serve(std::size_t index) {
    for (std::uint64_t seen = 0;;) {
        round_.wait(seen, std::memory_order_acquire);
        seen = round_.load(std::memory_order_acquire);
        if (ending_.load()) {
            return;
        }
        if (index >= (seen & (nextRound - 1))) {
            continue;
        }
        try {
            job_();
        } catch (...) {
            const std::lock_guard lock(failureMutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
        if (running_.fetch_sub(1) == 1) {
            running_.notify_all();
        }
    }
}

void WorkerTeam::finishRound() {
    for (std::size_t left = running_.load(); left != 0; left = running_.load()) {
        running_.wait(left);
    }
}

WorkerTeam::Round::~Round() {
    if (team_ != nullptr) {
        team_->finishRound();
    }
}

void WorkerTeam::Round::wait() {
    team_->finishRound();
    if (std::exception_ptr failure = std::exchange(team_->failure_, nullptr)) {
        std::rethrow_exception(failure);
    }
}

} // namespace sorvane
