#pragma once
// How far a duplicate scan has come; handed to the caller's progress callback as a copy.

#include <sorvane/services/DuplicateScanPhase.h>

#include <cstdint>
#include <string>

namespace sorvane {

struct DuplicateScanProgress {
    DuplicateScanPhase phase = DuplicateScanPhase::walking;
    // While walking: candidates collected so far; while hashing: all candidates the walk collected.
    std::int64_t files = 0;
    std::int64_t hashed = 0; // files whose full hash has been attempted (0 while walking)
    std::int64_t toHash = 0; // files that reached the full-hash stage (0 while walking)
    std::string currentPath; // the file just handled
};

} // namespace sorvane
