#pragma once
// What risk moving one path to the Trash would carry.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class DeleteRiskKind {
    protectedPath,
    symbolicLink,
    applicationBundle,
    packageBundle,
    runningApplication, // made only by the store, for running applications; never by the analyser
    missingOnDisk,
    notWritable,
};

template <> struct RawValues<DeleteRiskKind> {
    static constexpr std::array<std::pair<DeleteRiskKind, std::string_view>, 7> table{{
        {DeleteRiskKind::protectedPath, "protectedPath"},
        {DeleteRiskKind::symbolicLink, "symbolicLink"},
        {DeleteRiskKind::applicationBundle, "applicationBundle"},
        {DeleteRiskKind::packageBundle, "packageBundle"},
        {DeleteRiskKind::runningApplication, "runningApplication"},
        {DeleteRiskKind::missingOnDisk, "missingOnDisk"},
        {DeleteRiskKind::notWritable, "notWritable"},
    }};
};

} // namespace sorvane
