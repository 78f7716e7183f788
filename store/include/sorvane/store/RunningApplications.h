#pragma once
// The applications running now, for the check that refuses to move a running one to the Trash.

#include <string>
#include <vector>

namespace sorvane {

class RunningApplications {
public:
    RunningApplications() = default;
    RunningApplications(const RunningApplications&) = delete;
    RunningApplications& operator=(const RunningApplications&) = delete;
    virtual ~RunningApplications() = default;

    // The location of each running application, in the system's order; those without one are left out.
    [[nodiscard]] virtual std::vector<std::string> applicationPaths() const = 0;
};

} // namespace sorvane
