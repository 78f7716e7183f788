#include <QPainter>
#include <QString>
#include <QStringList>
#include <array>
#include <sorvane/views/kit/SymbolIcons.h>

namespace sorvane::SymbolIcons {
namespace {

constexpr auto symbols = std::to_array<SymbolIcon>({
    {"app", "application-x-executable"},
    {"archivebox", "application-x-archive"},
    {"arrow.clockwise", "view-refresh"},
    {"arrow.down.circle", "download"},
    {"arrow.right", "go-next"},
    {"arrow.triangle.2.circlepath", "view-refresh"},
    {"arrow.up.right.square", "window-new"},
    {"bolt", "kt-speed-limits"},
    {"chart.pie", "office-chart-pie"},
    {"chart.xyaxis.line", "office-chart-line"},
    {"checkmark.circle", "dialog-ok-apply"},
    {"checkmark.circle.fill", "dialog-ok-apply"},
    {"checkmark.seal", "emblem-checked"},
    {"chevron.down", "go-down"},
    {"chevron.left", "go-previous"},
    {"chevron.left.forwardslash.chevron.right", "code-context"},
    {"chevron.right", "go-next"},
    {"clock.badge.exclamationmark", "view-calendar-day"},
    {"clock.badge.questionmark", "view-calendar-day"},
    {"cup.and.saucer", "chronometer"},
    {"curlybraces", "text-x-script"},
    {"doc", "text-x-generic"},
    {"doc.text", "text-plain"},
    {"doc.text.magnifyingglass", "document-preview"},
    {"envelope", "mail-message"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"externaldrive", "drive-removable-media"},
    {"film", "video-x-generic"},
    {"finder", "system-file-manager"},
    {"folder", "folder"},
    {"folder.badge.plus", "folder-new"},
    {"folder.badge.questionmark", "emblem-question"},
    {"gearshape", "configure"},
    {"globe", "applications-internet"},
    {"hammer", "tools"},
    {"hand.raised.fill", "hand"},
    {"house", "go-home"},
    {"info.circle", "dialog-information"},
    {"internaldrive", "drive-harddisk"},
    {"lifepreserver", "help-contents"},
    {"line.3.horizontal.decrease.circle", "view-filter"},
    {"magnifyingglass", "edit-find"},
    {"minus.circle", "list-remove"},
    {"music.note", "audio-x-generic"},
    {"network", "network-workgroup"},
    {"opticaldiscdrive", "media-optical"},
    {"pause", "media-playback-pause"},
    {"pause.fill", "media-playback-pause"},
    {"photo", "image-x-generic"},
    {"play", "media-playback-start"},
    {"play.fill", "media-playback-start"},
    {"plus.circle", "list-add"},
    {"scope", "crosshairs"},
    {"shippingbox", "package-x-generic"},
    {"sparkles", "edit-clear-all"},
    {"square.on.square", "edit-copy"},
    {"trash", "user-trash"},
    {"trash.slash", "security-high"},
    {"wand.and.sparkles", "tools-wizard"},
    {"xmark", "dialog-cancel"},
    {"xmark.circle", "dialog-cancel"},
    {"xmark.octagon", "process-stop"},
});

} // namespace

std::span<const SymbolIcon> table() {
    return symbols;
}

std::string_view iconName(std::string_view symbol) {
    for (const auto& entry : symbols) {
        if (entry.symbol == symbol) {
            return entry.iconName;
        }
    }
    return "image-missing";
}

QIcon icon(std::string_view symbol) {
    const std::string_view name = iconName(symbol);
    return QIcon::fromTheme(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

QPixmap tinted(std::string_view symbol, int side, const QColor& colour) {
    // A theme's symbolic variant is line art drawn to be tinted; a full-colour icon would become a
    // silhouette without its inner lines.
    const std::string_view name = iconName(symbol);
    const QString symbolic =
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QStringLiteral("-symbolic");
    QPixmap pixmap = QIcon::fromTheme(symbolic, icon(symbol)).pixmap(side, side);
    QPainter painter{&pixmap};
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

void installWindowTheme() {
    // Platforms without a desktop theme (offscreen, minimal) search only the resources: add the
    // desktop's icon folders, as the XDG base directories name them.
    QStringList searchPaths = QIcon::themeSearchPaths();
    const QString dataDirs =
        qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& folder : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = folder + QStringLiteral("/icons");
        if (!searchPaths.contains(icons)) {
            searchPaths.append(icons);
        }
    }
    QIcon::setThemeSearchPaths(searchPaths);
    // The window is always dark: a light desktop's theme would draw its symbols dark on dark.
    const QString windowTheme = QStringLiteral("breeze-dark");
    QIcon::setThemeName(windowTheme);
    QIcon::setFallbackThemeName(windowTheme);
}

} // namespace sorvane::SymbolIcons
