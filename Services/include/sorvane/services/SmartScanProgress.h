#pragma once
// Which Smart Scan place is being listed, and how many are done.

#include <cstdint>
#include <string>

namespace sorvane {

// Deliberately without equality: every report is shown.
struct SmartScanProgress {
    std::string label;          // the place being listed
    std::int64_t completed = 0; // places finished before this one
    std::int64_t total = 0;     // number of places
};

} // namespace sorvane
