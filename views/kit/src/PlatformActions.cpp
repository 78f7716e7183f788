#include <QDBusConnection>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <sorvane/core/Paths.h>
#include <sorvane/core/StoredFile.h>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/views/kit/Logging.h>
#include <sorvane/views/kit/PlatformActions.h>

namespace sorvane::PlatformActions {
namespace {

// MIME types whose default handler may run them. A type counts when it is one of these or inherits
// one (application/x-pie-executable inherits application/x-executable, and so on).
constexpr std::array<const char*, 18> runnableTypes{
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
    "application/x-java-archive",
    "application/x-perl",
    "application/x-ruby",
    "application/x-php",
    "text/x-python",
    "text/x-python3",
    "application/javascript",
    "text/javascript",
    "application/x-ms-shortcut",
};

QString systemPath(const std::string& reportedPath) {
    return QFile::decodeName(QByteArray::fromStdString(paths::unescapedPath(reportedPath)));
}

// One line in the log the first time a desktop service fails, so a missing file manager does
// not fill the log with one line per click.
void reportOnce(std::atomic<bool>& reported, const QString& message) {
    if (!reported.exchange(true)) {
        qCWarning(viewsLog, "%s", qUtf8Printable(message));
    }
}

std::atomic<bool> fileManagerReported{false};

void openContainingFolder(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Only a regular file is read: a FIFO would hold the open until a writer comes, a device may act on
// being opened. StoredFile opens without blocking and checks the kind again once open.
bool startsWithShebang(const QString& path) {
    try {
        std::optional<StoredFile> file =
            StoredFile::open(QFile::encodeName(path).toStdString(), StoredFile::anySize);
        char head[2] = {};
        return file && file->read(head, 2) == 2 && head[0] == '#' && head[1] == '!';
    } catch (const StoredFileError&) {
        return false;
    }
}

} // namespace

OpenDecision openDecision(const OpenFacts& facts) {
    if (!facts.exists) {
        return OpenDecision::nothing;
    }
    if (facts.isDirectory) {
        return OpenDecision::open;
    }
    const bool runnableType = std::ranges::any_of(facts.mimeTypes, [](const QString& type) {
        return std::ranges::any_of(runnableTypes,
                                   [&](const char* runnable) { return type == QLatin1String(runnable); });
    });
    if (facts.isExecutable || facts.startsWithShebang || runnableType) {
        return OpenDecision::showInFileManager;
    }
    return OpenDecision::open;
}

OpenFacts openFacts(const QString& path) {
    OpenFacts facts;
    const QFileInfo info{path};
    facts.exists = info.exists();
    if (!facts.exists) {
        return facts;
    }
    facts.isDirectory = info.isDir();
    if (facts.isDirectory) {
        return facts;
    }
    facts.isExecutable = (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) != 0;
    facts.startsWithShebang = startsWithShebang(path);
    const QMimeDatabase database;
    for (const QMimeType& type :
         {database.mimeTypeForFile(info), database.mimeTypeForFile(info, QMimeDatabase::MatchExtension)}) {
        facts.mimeTypes.push_back(type.name());
        for (const QString& parent : type.allAncestors()) {
            facts.mimeTypes.push_back(parent);
        }
    }
    return facts;
}

void showInFileManager(const std::string& reportedPath) {
    const QString path = systemPath(reportedPath);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportOnce(fileManagerReported, QStringLiteral("no session bus; opening the folder instead."));
        openContainingFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString{};
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [path](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) {
            reportOnce(fileManagerReported,
                       QStringLiteral("no file manager answered (%1); opening the folder instead.")
                           .arg(finished->error().message()));
            openContainingFolder(path);
        }
        finished->deleteLater();
    });
}

namespace {

void carryOut(OpenDecision decision, const QString& path, const std::string& reportedPath) {
    switch (decision) {
    case OpenDecision::open:
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    case OpenDecision::showInFileManager:
        showInFileManager(reportedPath);
        return;
    case OpenDecision::nothing:
        qCInfo(viewsLog, "%s no longer exists; nothing to open.", qUtf8Printable(path));
        return;
    }
}

} // namespace

void openFile(const std::string& reportedPath) {
    const QString path = systemPath(reportedPath);
    // The facts come from the disk, which may be slow or hung: they are read on a worker, and the
    // decision is carried out back on the GUI thread.
    QThreadPool::globalInstance()->start([path, reportedPath] {
        const OpenDecision decision = openDecision(openFacts(path));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [decision, path, reportedPath] { carryOut(decision, path, reportedPath); }, Qt::QueuedConnection);
    });
}

bool openURL(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        openFile(paths::escapedPath(QFile::encodeName(url.toLocalFile()).toStdString()));
        return true;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto")) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool openMailLink(const QString& address) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    return url.isValid() && openURL(url);
}

void preview(const std::string& reportedPath) {
    QuickLookPreviewer::shared().preview(paths::unescapedPath(reportedPath));
}

} // namespace sorvane::PlatformActions
