/*
 * Gives a folder's or file's change an equality and a hash that agree: name and path go by
 * canonical equivalence, the kind and the sizes by value. A field hashed here must also be
 * compared, or equal deltas could land in different buckets.
 */
#include <sorvane/core/HashCombine.h>
#include <sorvane/core/SnapshotNodeDelta.h>
#include <sorvane/core/Text.h>

namespace sorvane {

bool operator==(const SnapshotNodeDelta& a, const SnapshotNodeDelta& b) {
    return text::canonicallyEqual(a.name, b.name) && text::canonicallyEqual(a.path, b.path) &&
           a.kind == b.kind && a.sizeBefore == b.sizeBefore && a.sizeAfter == b.sizeAfter &&
           a.sizeDelta == b.sizeDelta;
}

} // namespace sorvane

using namespace sorvane;

std::size_t std::hash<SnapshotNodeDelta>::operator()(const SnapshotNodeDelta& delta) const {
    std::size_t seed = 0;
    hashCombine(seed, text::canonicalHash(delta.name));
    hashCombine(seed, text::canonicalHash(delta.path));
    hashField(seed, static_cast<int>(delta.kind));
    hashField(seed, delta.sizeBefore);
    hashField(seed, delta.sizeAfter);
    hashField(seed, delta.sizeDelta);
    return seed;
}
