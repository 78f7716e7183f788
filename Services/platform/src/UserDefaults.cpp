#include <QSettings>
#include <sorvane/core/Error.h>
#include <sorvane/core/PrivateFolders.h>
#include <sorvane/services/platform/UserDefaults.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sorvane::platform::UserDefaults {
namespace {

QSettings settings() {
    return QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")};
}

// The settings list the folders the user ignores, so they are as private as the other stored files: the
// folder is made 0700 before QSettings would make it 0755, and the file exists as 0600 before its first
// write, since QSettings replaces it with a new file that takes the old one's mode.
void keepPrivate(const std::string& file) {
    try {
        privatefolders::create(std::filesystem::path{file}.parent_path());
    } catch (const Error& error) {
        qWarning("%s", error.what());
        return;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    // One written by an earlier version, or by another tool, is made private too.
    if (errno != EEXIST || ::chmod(file.c_str(), 0600) != 0) {
        qWarning("Could not make the settings file \u201c%s\u201d private: %s.", file.c_str(),
                 std::strerror(errno));
    }
}

} // namespace

QVariant value(QAnyStringView key) {
    return settings().value(key);
}

void setValue(QAnyStringView key, const QVariant& value) {
    QSettings stored = settings();
    keepPrivate(stored.fileName().toStdString());
    stored.setValue(key, value);
}

QStringList stringList(QAnyStringView key) {
    const QVariant stored = value(key);
    switch (stored.typeId()) {
    case QMetaType::QStringList:
        return stored.toStringList();
    case QMetaType::QString:
        return {stored.toString()};
    case QMetaType::QVariantList: {
        QStringList list;
        for (const QVariant& item : stored.toList()) {
            if (item.typeId() != QMetaType::QString) {
                return {};
            }
            list.push_back(item.toString());
        }
        return list;
    }
    default:
        return {};
    }
}

} // namespace sorvane::platform::UserDefaults
