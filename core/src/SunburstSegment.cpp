/*
 * Builds a segment's text id from path, depth and start angle, as in "/a:2:0.5", and hashes its
 * node, depth and both angles.
 */
#include <sorvane/core/HashCombine.h>
#include <sorvane/core/SunburstSegment.h>

#include <array>
#include <charconv>

namespace sorvane {

std::string SunburstSegment::id() const {
    std::array<char, 32> angle{}; // the longest shortest form of a double takes 24 characters
    const auto written = std::to_chars(angle.data(), angle.data() + angle.size(), startAngle);
    std::string out = node.path;
    out += ':';
    out += std::to_string(depth);
    out += ':';
    // `to_chars` writes no terminating zero, so the end comes from `written.ptr`. Its shortest
    // form still reads back as the same double.
    out.append(angle.data(), written.ptr);
    return out;
}

} // namespace sorvane

std::size_t std::hash<sorvane::SunburstSegment>::operator()(const sorvane::SunburstSegment& segment) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, segment.node);
    hashField(seed, segment.depth);
    hashField(seed, segment.startAngle);
    hashField(seed, segment.endAngle);
    return seed;
}
