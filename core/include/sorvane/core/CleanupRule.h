#pragma once
// One kind of reclaimable space with the words shown for it. Which paths belong to a rule is decided
// by CleanupEngine; the rules themselves carry no patterns.

#include <sorvane/core/CleanupRiskLevel.h>
#include <sorvane/core/CleanupRuleID.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct CleanupRule {
    CleanupRuleID id = CleanupRuleID::trash;
    std::string title;
    std::string explanation;
    CleanupRiskLevel riskLevel = CleanupRiskLevel::low;
    bool isDeveloper = false;

    // The advice for the rule's identity; any rule with a given identity gives the same advice.
    [[nodiscard]] std::string_view recommendedAction() const noexcept;

    // The eight standard rules, always offered, in catalogue order.
    [[nodiscard]] static std::vector<CleanupRule> defaults();
    // The thirteen developer rules, offered only with developer cleanup turned on, in catalogue order.
    [[nodiscard]] static std::vector<CleanupRule> developerDefaults();

    friend bool operator==(const CleanupRule&, const CleanupRule&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::CleanupRule> {
    std::size_t operator()(const sorvane::CleanupRule& rule) const;
};
