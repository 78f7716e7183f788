#include <sorvane/core/CountedNoun.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>

#include <sorvane/core/Paths.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace sorvane::AnalyzerScreenModel {
namespace {

using Kind = AnalyzerItem::Kind;

const AnalyzerItem* fallbackItem(const std::vector<AnalyzerItem>& items) {
    const auto firstOf = [&](auto matches) -> const AnalyzerItem* {
        const auto found = std::find_if(items.begin(), items.end(), matches);
        return found == items.end() ? nullptr : &*found;
    };
    if (const auto* docker = firstOf([](const AnalyzerItem& item) { return item.kind == Kind::docker; })) {
        return docker;
    }
    if (const auto* listed = firstOf([](const AnalyzerItem& item) { return item.kind != Kind::remainder; })) {
        return listed;
    }
    return items.empty() ? nullptr : &items.front();
}

std::string grouped(std::uint64_t count) {
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An environment naming a locale the system lacks: plain digits.
    }
    out << count;
    return out.str();
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace

const AnalyzerItem* selectedItem(const std::vector<AnalyzerItem>& items,
                                 const std::optional<std::string>& selectedID) {
    if (selectedID) {
        const auto chosen = std::find_if(items.begin(), items.end(),
                                         [&](const AnalyzerItem& item) { return item.id == *selectedID; });
        if (chosen != items.end()) {
            return &*chosen;
        }
    }
    return fallbackItem(items);
}

std::optional<std::string> mapSelection(const std::vector<AnalyzerItem>& items,
                                        const std::optional<std::string>& selectedID) {
    if (selectedID) {
        return selectedID;
    }
    const AnalyzerItem* fallback = fallbackItem(items);
    return fallback != nullptr ? std::optional<std::string>{fallback->id} : std::nullopt;
}

bool showsWarning(const ScanResult& result) {
    return result.errors > 0 || !result.root.isComplete || result.cancelled;
}

std::string warningTitle(const ScanResult& result) {
    if (result.cancelled) {
        return "Scan cancelled.";
    }
    if (result.errors > 0) {
        return "Partial scan \u2014 " + grouped(result.errors) + " " +
               std::string{countNoun(result.errors, "item", "items")} + " skipped.";
    }
    return "Partial scan \u2014 folders still loading.";
}

std::optional<std::string> firstSkippedPath(const ScanResult& result) {
    if (!result.skippedCloudPaths || result.skippedCloudPaths->empty()) {
        return std::nullopt;
    }
    return result.skippedCloudPaths->front();
}

std::string warningDetail(const ScanResult& result, const std::string& home) {
    if (const auto skipped = firstSkippedPath(result)) {
        return "A cloud location stopped responding: " + WorkspaceStyle::shortPath(*skipped, home) +
               ". Sizes may be low.";
    }
    return "Some folders are unavailable or have not finished scanning.";
}

std::string retryFolder(const std::string& path, const TreeNode& root) {
    std::vector<const TreeNode*> stack{&root};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        if (node->path == path) {
            if (node->kind != NodeKind::file) {
                return path;
            }
            break;
        }
        for (const TreeNode& child : node->childSpan()) {
            stack.push_back(&child);
        }
    }
    return std::string{paths::deletingLastComponent(path)};
}

bool isHomeTarget(const ScanResult& result, const std::string& home) {
    return result.targetPath == home;
}

std::string targetTitle(const ScanResult& result, const std::string& home) {
    return isHomeTarget(result, home) ? "~/" + result.root.name
                                      : WorkspaceStyle::shortPath(result.targetPath, home);
}

std::uint64_t roundedShare(std::uint64_t size, std::uint64_t total) {
    if (total == 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(
        std::round(static_cast<double>(size) / static_cast<double>(total) * 100.0));
}

const MountedVolume* diskVolume(const std::vector<MountedVolume>& volumes, const std::string& targetPath) {
    const MountedVolume* best = nullptr;
    for (const MountedVolume& volume : volumes) {
        const std::string prefix = volume.path == "/" ? "/" : volume.path + "/";
        const bool holds = targetPath == volume.path || targetPath.starts_with(prefix);
        if (holds && (best == nullptr || volume.path.size() > best->path.size())) {
            best = &volume;
        }
    }
    return best;
}

Summary summary(const ScanResult& result, std::uint64_t total, const std::vector<AnalyzerItem>& items,
                const std::vector<MountedVolume>& volumes) {
    Summary figures;
    std::vector<const AnalyzerItem*> developers;
    for (const AnalyzerItem& item : items) {
        if (item.kind == Kind::docker || item.kind == Kind::android) {
            figures.highlights.push_back(item);
        } else if (item.kind == Kind::developer) {
            developers.push_back(&item);
        }
    }
    if (!developers.empty()) {
        AnalyzerItem aggregate{"developer-summary", "Dev & app data", "", {}, 0, Kind::developer};
        for (const AnalyzerItem* item : developers) {
            aggregate.files.insert(aggregate.files.end(), item->files.begin(), item->files.end());
            aggregate.size = saturatingSum(aggregate.size, item->size);
        }
        figures.highlights.push_back(std::move(aggregate));
    }
    if (figures.highlights.empty()) {
        for (const AnalyzerItem& item : items) {
            if (item.kind != Kind::remainder && figures.highlights.size() < 3) {
                figures.highlights.push_back(item);
            }
        }
    }
    std::uint64_t highlighted = 0;
    for (const AnalyzerItem& item : figures.highlights) {
        highlighted = saturatingSum(highlighted, item.size);
    }
    figures.rest = highlighted > total ? 0 : total - highlighted;

    if (const MountedVolume* volume = diskVolume(volumes, result.targetPath);
        volume != nullptr && volume->totalCapacity.value_or(0) != 0) {
        figures.diskShare = static_cast<std::uint64_t>(static_cast<double>(total) /
                                                       static_cast<double>(*volume->totalCapacity) * 100.0);
    }
    for (const AnalyzerItem& item : items) {
        if (item.kind != Kind::remainder && (!figures.largest || item.size > figures.largest->size)) {
            figures.largest = item;
        }
    }
    if (figures.largest) {
        figures.largestShare = roundedShare(figures.largest->size, total);
    }
    return figures;
}

std::vector<AnalyzerItem> chips(const std::vector<AnalyzerItem>& items) {
    std::vector<AnalyzerItem> chosen;
    std::size_t listed = 0;
    for (const AnalyzerItem& item : items) {
        if (item.kind == Kind::remainder) {
            continue;
        }
        if (listed >= 2 && chosen.size() < 5) {
            chosen.push_back(item);
        }
        ++listed;
    }
    return chosen;
}

TreeNode mapTree(const std::vector<AnalyzerItem>& items, std::uint64_t total) {
    std::vector<TreeNode> children;
    children.reserve(items.size());
    for (const AnalyzerItem& item : items) {
        children.emplace_back(item.title, item.id, NodeKind::file, item.size, item.size, FileCategory::other,
                              0, 0, 0, 0, unknownUid, true, false, std::nullopt, std::nullopt,
                              item.kind == Kind::remainder, std::nullopt);
    }
    const auto count = static_cast<std::int64_t>(children.size());
    return TreeNode{"Scan",
                    "scan-groups",
                    NodeKind::dir,
                    total,
                    total,
                    FileCategory::other,
                    0,
                    0,
                    0,
                    0,
                    unknownUid,
                    true,
                    false,
                    count,
                    TreeNodeList{std::move(children)},
                    std::nullopt,
                    std::nullopt};
}

std::optional<std::string> ringSelection(const std::vector<AnalyzerItem>& items, double value) {
    double sum = 0;
    for (const AnalyzerItem& item : items) {
        sum += static_cast<double>(item.size);
        if (sum >= value) {
            return item.id;
        }
    }
    return std::nullopt;
}

} // namespace sorvane::AnalyzerScreenModel
