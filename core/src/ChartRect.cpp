/*
 * Hashes a rectangle by folding its position and size into one seed, field by field, through
 * hashField.
 */
#include <sorvane/core/ChartRect.h>
#include <sorvane/core/HashCombine.h>

std::size_t std::hash<sorvane::ChartRect>::operator()(const sorvane::ChartRect& rect) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, rect.x);
    hashField(seed, rect.y);
    hashField(seed, rect.width);
    hashField(seed, rect.height);
    return seed;
}
