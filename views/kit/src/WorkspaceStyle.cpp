/*
 * Holds the look shared by the workspace widgets: fixed colours, helpers that put a colour on one
 * widget, and a complete dark palette assembled from the same colours. It also shortens paths for
 * display by replacing the home folder with "~". Nothing here keeps state; each colour call builds
 * a new QColor.
 */
#include <QWidget>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::WorkspaceStyle {

QColor background() {
    return QColor::fromRgbF(0.105F, 0.105F, 0.112F);
}
QColor panel() {
    return QColor::fromRgbF(0.14F, 0.14F, 0.15F);
}
QColor inset() {
    return QColor::fromRgbF(0.12F, 0.12F, 0.13F);
}
// White at 8 % opacity, so the line lightens whatever lies under it instead of having a shade of
// its own.
QColor border() {
    return QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.08F);
}
QColor muted() {
    return QColor::fromRgbF(0.6F, 0.6F, 0.64F);
}
QColor blue() {
    return QColor::fromRgbF(0.035F, 0.5F, 1.0F);
}
QColor green() {
    return QColor::fromRgbF(0.17F, 0.81F, 0.32F);
}
QColor orange() {
    return QColor::fromRgbF(1.0F, 0.63F, 0.04F);
}

// Changes one role in a copy of the widget's palette and leaves the other roles alone. The colour
// goes to every colour group, so a disabled widget keeps it too.
void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

void fillBackground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    // The Window colour alone is not enough: a plain child widget leaves its background unfilled
    // unless this is on.
    widget.setAutoFillBackground(true);
}

QPalette darkPalette() {
    const QColor text = QColor::fromRgbF(0.92F, 0.92F, 0.94F);
    const QColor disabledText = QColor::fromRgbF(0.45F, 0.45F, 0.48F);
    QPalette palette;
    palette.setColor(QPalette::Window, background());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, inset());
    palette.setColor(QPalette::AlternateBase, panel());
    palette.setColor(QPalette::ToolTipBase, panel());
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, muted());
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, panel());
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, blue());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, blue());
    palette.setColor(QPalette::Light, QColor::fromRgbF(0.22F, 0.22F, 0.24F));
    palette.setColor(QPalette::Midlight, QColor::fromRgbF(0.18F, 0.18F, 0.2F));
    palette.setColor(QPalette::Mid, QColor::fromRgbF(0.16F, 0.16F, 0.17F));
    palette.setColor(QPalette::Dark, QColor::fromRgbF(0.08F, 0.08F, 0.09F));
    palette.setColor(QPalette::Shadow, Qt::black);
    // This must come after the calls above, because setColor without a group also writes the
    // Disabled group and would overwrite these entries.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Compares bytes, so case matters. `home` must be non-empty and have no trailing slash: the
// character right after the prefix has to be the separator. With home "/Users/ann", "/Users/ann/a"
// becomes "~/a", but "/Users/anna" has an 'a' at that place and comes back unchanged.
std::string shortPath(const std::string& path, const std::string& home) {
    if (path == home) {
        return "~";
    }
    if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/') {
        return "~" + path.substr(home.size());
    }
    return path;
}

std::string shortPath(const std::string& path) {
    return shortPath(path, realHomeDirectoryURL());
}

} // namespace sorvane::WorkspaceStyle
