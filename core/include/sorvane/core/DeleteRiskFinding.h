#pragma once
// One risk of moving one path to the Trash, with the sentence shown to the user.

#include <sorvane/core/DeleteRiskKind.h>
#include <sorvane/core/DeleteRiskSeverity.h>

#include <cstddef>
#include <functional>
#include <string>

namespace sorvane {

struct DeleteRiskFinding {
    DeleteRiskKind kind = DeleteRiskKind::protectedPath;
    DeleteRiskSeverity severity = DeleteRiskSeverity::info;
    std::string message;

    // The kind's raw value, ":", the message: two findings of one kind with different messages differ.
    [[nodiscard]] std::string id() const;

    friend bool operator==(const DeleteRiskFinding&, const DeleteRiskFinding&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::DeleteRiskFinding> {
    std::size_t operator()(const sorvane::DeleteRiskFinding& finding) const;
};
