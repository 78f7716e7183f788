/*
 * Builds a finding's text id and its hash from its stored fields.
 */
#include <sorvane/core/DeleteRiskFinding.h>
#include <sorvane/core/HashCombine.h>

namespace sorvane {

// Joins kind and message with a colon; severity is left out, so findings differing only in
// severity share an id.
std::string DeleteRiskFinding::id() const {
    std::string out{rawValue(kind)};
    out += ':';
    out += message;
    return out;
}

} // namespace sorvane

std::size_t
std::hash<sorvane::DeleteRiskFinding>::operator()(const sorvane::DeleteRiskFinding& finding) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, rawValue(finding.kind));
    hashField(seed, rawValue(finding.severity));
    hashField(seed, finding.message);
    return seed;
}
