#pragma once
// The rules of the Settings window's ignored-folder list: an added folder keeps the list free of
// duplicates and sorted by code point, a removal keeps the order of the rest.

#include <QStringList>
#include <optional>

namespace sorvane::IgnoredPathList {

// The list with `folder` (standardised, without a trailing "/") added and the whole list sorted;
// absent when an equal path (case-sensitive, Unicode normalisation aside) is already listed.
[[nodiscard]] std::optional<QStringList> adding(const QStringList& list, const QString& folder);

// The list without any entry equal to `path`, in the order of the rest.
[[nodiscard]] QStringList removing(const QStringList& list, const QString& path);

} // namespace sorvane::IgnoredPathList
