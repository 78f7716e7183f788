#include <sorvane/core/HashCombine.h>
#include <sorvane/core/ScanPreflightAdvice.h>
#include <sorvane/core/Text.h>

namespace sorvane {

bool operator==(const ScanPreflightAdvice& a, const ScanPreflightAdvice& b) {
    return text::canonicallyEqual(a.title, b.title) && text::canonicallyEqual(a.detail, b.detail) &&
           a.severity == b.severity && a.recommendsRecentScan == b.recommendsRecentScan &&
           a.recommendedScanOptions == b.recommendedScanOptions;
}

} // namespace sorvane

using namespace sorvane;

std::size_t std::hash<ScanPreflightAdvice>::operator()(const ScanPreflightAdvice& advice) const {
    std::size_t seed = 0;
    hashCombine(seed, text::canonicalHash(advice.title));
    hashCombine(seed, text::canonicalHash(advice.detail));
    hashField(seed, static_cast<int>(advice.severity));
    hashField(seed, advice.recommendsRecentScan);
    hashField(seed, advice.recommendedScanOptions);
    return seed;
}
