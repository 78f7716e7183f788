/*
 * Reports a stall when some worker has stayed in one folder with an unchanged operation count for
 * longer than patience.
 */
#include <sorvane/scanner/StallDetector.h>

namespace sorvane::scanner {

bool StallDetector::update(const std::vector<WorkerActivity>& activity, Clock::time_point now) {
    seen_.resize(activity.size());
    bool stalled = false;
    for (std::size_t index = 0; index < activity.size(); ++index) {
        Seen& seen = seen_[index];
        const WorkerActivity& current = activity[index];
        // Any change restarts that worker's time; a worker without a folder is idle and cannot
        // stall.
        if (current.folder != seen.folder || current.operations != seen.operations) {
            seen = {current.folder, current.operations, now};
        } else if (current.folder != nullptr && now - seen.since > patience) {
            stalled = true;
        }
    }
    return stalled;
}

} // namespace sorvane::scanner
