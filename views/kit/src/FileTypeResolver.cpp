#include <QMimeDatabase>
#include <sorvane/core/Paths.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/FileTypeResolver.h>

namespace sorvane::FileTypeResolver {

std::string displayName(const std::string& path, FileCategory fallback) {
    const std::string fallbackTitle{CategoryVisuals::title(fallback)};
    const std::string_view extension = paths::extension(path);
    if (extension.empty()) {
        return fallbackTitle;
    }
    // By name only: the file is never opened, it may be on a slow disk or gone.
    const QString name =
        QStringLiteral("x.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    const QMimeType type = QMimeDatabase{}.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) {
        return fallbackTitle;
    }
    if (!type.comment().isEmpty()) {
        return type.comment().toStdString();
    }
    if (!type.preferredSuffix().isEmpty()) {
        return type.preferredSuffix().toStdString();
    }
    return fallbackTitle;
}

} // namespace sorvane::FileTypeResolver
