/*
 * Adds a path to a list or removes one, returning a new list. Paths are compared in Unicode form
 * C, so an accented letter written as one code point equals the same letter with a combining
 * accent, while entries keep their own spelling.
 */
#include <algorithm>
#include <sorvane/app/IgnoredPathList.h>
#include <sorvane/core/Paths.h>

namespace sorvane::IgnoredPathList {
namespace {

QString normalised(const QString& path) {
    return path.normalized(QString::NormalizationForm_C);
}

bool contains(const QStringList& list, const QString& path) {
    const QString wanted = normalised(path);
    return std::any_of(list.begin(), list.end(),
                       [&](const QString& entry) { return normalised(entry) == wanted; });
}

} // namespace

std::optional<QStringList> adding(const QStringList& list, const QString& folder) {
    const QString path = QString::fromStdString(paths::standardized(folder.toStdString()));
    if (contains(list, path)) {
        // No value means the folder was already listed.
        return std::nullopt;
    }
    QStringList result = list;
    result.push_back(path);
    // Code-point order of the normalised texts: case-sensitive and the same in every locale.
    std::stable_sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        // UTF-16 order would differ: U+1F600 starts with D83D and would sort before U+FF21.
        return normalised(a).toStdU32String() < normalised(b).toStdU32String();
    });
    return result;
}

QStringList removing(const QStringList& list, const QString& path) {
    const QString unwanted = normalised(path);
    QStringList result;
    for (const QString& entry : list) {
        // Drops all equal entries, not just the first.
        if (normalised(entry) != unwanted) {
            result.push_back(entry);
        }
    }
    return result;
}

} // namespace sorvane::IgnoredPathList
