#include <sorvane/core/HashCombine.h>
#include <sorvane/core/TreemapTile.h>

namespace sorvane {

std::string TreemapTile::id() const {
    std::string out = node.path;
    out += ':';
    out += std::to_string(depth);
    return out;
}

} // namespace sorvane

std::size_t std::hash<sorvane::TreemapTile>::operator()(const sorvane::TreemapTile& tile) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, tile.node);
    hashField(seed, tile.rect);
    hashField(seed, tile.depth);
    return seed;
}
