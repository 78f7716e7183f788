#pragma once
// Advice shown before a volume is rescanned: why a full scan may be slow, whether a saved scan could
// be opened instead, and the options suited to the volume.

#include <sorvane/core/ScanOptions.h>
#include <sorvane/core/ScanPreflightSeverity.h>

#include <cstddef>
#include <string>

namespace sorvane {

struct ScanPreflightAdvice {
    std::string title;
    std::string detail; // one to three sentences joined by one blank
    ScanPreflightSeverity severity = ScanPreflightSeverity::warning;
    bool recommendsRecentScan = false;
    ScanOptions recommendedScanOptions;

    // Field-wise; text by canonical equivalence.
    friend bool operator==(const ScanPreflightAdvice& a, const ScanPreflightAdvice& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanPreflightAdvice> {
    std::size_t operator()(const sorvane::ScanPreflightAdvice& advice) const;
};
