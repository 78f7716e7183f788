#include <sorvane/core/Format.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/kit/CategoryVisuals.h>

namespace sorvane::CleanupModel {
namespace {

constexpr std::string_view separator = " \u00b7 ";

std::string_view riskWord(CleanupRiskLevel level) {
    switch (level) {
    case CleanupRiskLevel::low:
        return "Low risk";
    case CleanupRiskLevel::medium:
        return "Review";
    case CleanupRiskLevel::high:
        return "Careful";
    }
    return "Review";
}

} // namespace

std::uint64_t reclaimable(const CleanupRecommendation& recommendation) {
    return recommendation.reclaimableAllocated();
}

std::uint64_t totalReclaimable(const std::vector<CleanupRecommendation>& recommendations) {
    std::uint64_t total = 0;
    for (const auto& recommendation : recommendations) {
        total += reclaimable(recommendation);
    }
    return total;
}

std::size_t totalItems(const std::vector<CleanupRecommendation>& recommendations) {
    std::size_t total = 0;
    for (const auto& recommendation : recommendations) {
        total += recommendation.itemCount();
    }
    return total;
}

std::string recommendationSubtitle(const CleanupRecommendation& recommendation) {
    std::string subtitle = recommendation.rule().isDeveloper ? "Developer" + std::string{separator} : "";
    // "items" for every count, 1 included, in both the subtitle and the queue summary.
    subtitle += std::to_string(recommendation.itemCount()) + " items" + std::string{separator};
    subtitle += riskWord(recommendation.rule().riskLevel);
    return subtitle;
}

std::string_view iconName(CleanupRuleID rule) {
    switch (rule) {
    case CleanupRuleID::trash:
        return "trash";
    case CleanupRuleID::browserCaches:
        return "globe";
    case CleanupRuleID::applicationCaches:
        return "externaldrive";
    case CleanupRuleID::temporaryFiles:
        return "clock.badge.exclamationmark";
    case CleanupRuleID::diskImages:
        return "opticaldiscdrive";
    case CleanupRuleID::archives:
        return "archivebox";
    case CleanupRuleID::downloads:
        return "arrow.down.circle";
    case CleanupRuleID::logs:
        return "doc.text.magnifyingglass";
    case CleanupRuleID::xcodeDerivedData:
    case CleanupRuleID::xcodeArchives:
    case CleanupRuleID::xcodeSimulators:
        return "hammer";
    case CleanupRuleID::dockerData:
        return "shippingbox";
    case CleanupRuleID::homebrewCache:
        return "cup.and.saucer";
    case CleanupRuleID::nodePackageCaches:
    case CleanupRuleID::pythonPackageCaches:
    case CleanupRuleID::cargoCache:
    case CleanupRuleID::gradleCache:
    case CleanupRuleID::mavenCache:
    case CleanupRuleID::cocoapodsCache:
    case CleanupRuleID::flutterCache:
    case CleanupRuleID::androidStudioCache:
        return "curlybraces";
    }
    return "trash";
}

std::string_view itemIconName(NodeKind kind, FileCategory category) {
    return kind == NodeKind::dir ? "folder" : CategoryVisuals::iconName(category);
}

CleanupTone riskTone(CleanupRiskLevel level) {
    switch (level) {
    case CleanupRiskLevel::low:
        return CleanupTone::green;
    case CleanupRiskLevel::medium:
        return CleanupTone::orange;
    case CleanupRiskLevel::high:
        return CleanupTone::red;
    }
    return CleanupTone::orange;
}

FindingStyle findingStyle(DeleteRiskSeverity severity) {
    switch (severity) {
    case DeleteRiskSeverity::info:
        return {"info.circle", CleanupTone::secondary};
    case DeleteRiskSeverity::warning:
        return {"exclamationmark.triangle", CleanupTone::orange};
    case DeleteRiskSeverity::blocking:
        return {"xmark.octagon", CleanupTone::red};
    }
    return {"info.circle", CleanupTone::secondary};
}

CleanupTone sheetFindingTone(DeleteRiskSeverity severity) {
    return severity == DeleteRiskSeverity::blocking ? CleanupTone::red : CleanupTone::orange;
}

std::string trashConfirmationMessage(const DeletionQueue& queue) {
    const auto& items = queue.items();
    std::string message =
        "This will move " + std::to_string(items.size()) + " item" + (items.size() == 1 ? "" : "s");
    message += " (" + formatByteCount(queue.totalSize()) + ") to Trash:\n";
    for (std::size_t i = 0; i < items.size() && i < confirmedPaths; ++i) {
        message += (i == 0 ? "" : "\n") + items[i].path;
    }
    if (items.size() > confirmedPaths) {
        message += "\n...";
    }
    return message;
}

std::string queueSummary(const DeletionQueue& queue) {
    return std::to_string(queue.items().size()) + " items" + std::string{separator} +
           formatByteCount(queue.totalSize());
}

} // namespace sorvane::CleanupModel
