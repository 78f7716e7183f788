#pragma once
// The running applications as Linux lists them: the executable of every process in /proc.

#include <sorvane/store/RunningApplications.h>

namespace sorvane {

class ProcessRunningApplications final : public RunningApplications {
public:
    // The target of each readable /proc/<pid>/exe, in the order /proc lists the processes; processes
    // of other users and kernel threads have none and are left out.
    [[nodiscard]] std::vector<std::string> applicationPaths() const override;
};

} // namespace sorvane
