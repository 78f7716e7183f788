/*
 * Tells whether a filter restricts anything, tests nodes and entries through a matcher built per
 * call, and hashes the filter's fields.
 */
#include <sorvane/core/HashCombine.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/ScanFilterMatcher.h>
#include <sorvane/core/Text.h>

namespace sorvane {

// Blank queries count as unset, but a number counts by its presence: a minimum of 0 bytes still
// makes the filter active.
bool ScanFilter::isActive() const {
    return !text::trimmed(query).empty() || !text::trimmed(extensionQuery).empty() || minimumSizeBytes ||
           maximumSizeBytes || ownerUID || hidden != HiddenFileFilter::all ||
           packages != PackageFilter::all || modified != ModifiedDateFilter::all;
}

// Each call lower-cases the queries anew; for many nodes, keep one ScanFilterMatcher.
bool ScanFilter::matches(const TreeNode& node, Date now) const {
    return ScanFilterMatcher{*this, now}.matches(node);
}

bool ScanFilter::matches(const FileEntry& entry, Date now) const {
    return ScanFilterMatcher{*this, now}.matches(entry);
}

} // namespace sorvane

std::size_t std::hash<sorvane::ScanFilter>::operator()(const sorvane::ScanFilter& filter) const {
    using namespace sorvane;
    std::size_t seed = 0;
    // Queries are hashed untrimmed, although matching ignores surrounding blanks.
    hashField(seed, filter.query);
    hashField(seed, filter.extensionQuery);
    hashField(seed, filter.minimumSizeBytes);
    hashField(seed, filter.maximumSizeBytes);
    hashField(seed, filter.ownerUID);
    hashField(seed, rawValue(filter.hidden));
    hashField(seed, rawValue(filter.packages));
    hashField(seed, rawValue(filter.modified));
    return seed;
}
