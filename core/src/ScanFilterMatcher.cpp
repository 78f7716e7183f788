#include <sorvane/core/PackageExtensions.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/ScanFilterMatcher.h>
#include <sorvane/core/Text.h>

#include <algorithm>

namespace sorvane {
namespace {

std::string_view withoutSurroundingDots(std::string_view text) {
    const auto first = text.find_first_not_of('.');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of('.') - first + 1);
}

// Hidden when any component starts with a dot, other than "." and "..": everything inside a hidden
// folder is hidden too.
bool isHiddenPath(std::string_view path) {
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view component = path.substr(0, slash);
        if (component.starts_with('.') && component != "." && component != "..") {
            return true;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return false;
}

// The oldest modification time (ms since 1970) that still passes; worked out in floating point so that
// an instant near the clock's limits cannot overflow.
std::uint64_t cutoffMilliseconds(ModifiedDateFilter filter, Date now) {
    const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count() -
                           static_cast<double>(lookBackWindow(filter).count());
    const double milliseconds = seconds * 1000;
    return milliseconds < 0 ? 0 : static_cast<std::uint64_t>(milliseconds);
}

} // namespace

ScanFilterMatcher::ScanFilterMatcher(const ScanFilter& filter, Date now)
    : query_(text::lowercased(text::trimmed(filter.query)))
    , querySearcher_(query_.cbegin(), query_.cend())
    , extension_(text::lowercased(withoutSurroundingDots(text::trimmed(filter.extensionQuery))))
    , minimumSize_(filter.minimumSizeBytes)
    , maximumSize_(filter.maximumSizeBytes)
    , ownerUID_(filter.ownerUID)
    , hidden_(filter.hidden)
    , packages_(filter.packages) {
    if (filter.modified != ModifiedDateFilter::all) {
        modifiedCutoffMs_ = cutoffMilliseconds(filter.modified, now);
    }
}

bool ScanFilterMatcher::matches(const TreeNode& node) const {
    return matchesCommon(node.name, node.path, node.size, node.mtimeMs) && matchesOwner(node.uid);
}

bool ScanFilterMatcher::matches(const FileEntry& entry) const {
    return matchesCommon(entry.name, entry.path, entry.size, entry.mtimeMs) && matchesOwner(entry.uid);
}

bool ScanFilterMatcher::matchesOwner(std::uint32_t uid) const {
    return !ownerUID_ || uid == *ownerUID_;
}

bool ScanFilterMatcher::matchesCommon(std::string_view name, std::string_view path, std::uint64_t size,
                                      std::uint64_t mtimeMs) const {
    if (!query_.empty()) {
        // Name and path searched as one text, so a query naming a folder matches everything below it.
        // Lower-casing them apart gives the same text: the one context-sensitive mapping (final sigma)
        // treats the line feed between them like the end or the start of a text.
        searched_.clear();
        text::appendLowercased(name, searched_);
        searched_ += '\n';
        text::appendLowercased(path, searched_);
        if (std::search(searched_.cbegin(), searched_.cend(), querySearcher_) == searched_.cend()) {
            return false;
        }
    }
    const bool needsExtension = !extension_.empty() || packages_ != PackageFilter::all;
    const std::string extension = needsExtension ? text::lowercased(paths::extension(path)) : std::string{};
    if (!extension_.empty() && extension != extension_) {
        return false;
    }
    if ((minimumSize_ && size < *minimumSize_) || (maximumSize_ && size > *maximumSize_)) {
        return false;
    }
    if (hidden_ != HiddenFileFilter::all && isHiddenPath(path) != (hidden_ == HiddenFileFilter::hiddenOnly)) {
        return false;
    }
    if (packages_ != PackageFilter::all &&
        isPackageExtension(extension) != (packages_ == PackageFilter::packagesOnly)) {
        return false;
    }
    return !modifiedCutoffMs_ || mtimeMs >= *modifiedCutoffMs_;
}

} // namespace sorvane
