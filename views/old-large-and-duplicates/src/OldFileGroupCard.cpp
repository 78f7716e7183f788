#include <sorvane/views/old-large-and-duplicates/OldFileGroupCard.h>

#include "OldLargeControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/kit/DisclosureButton.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeModel.h>

namespace sorvane {
namespace {

using OldLargeControls::cell;
using OldLargeControls::label;

constexpr int cardRadius = 12;

QFont monospaced(int pixelSize) {
    QFont font = workspaceFont(pixelSize);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

ElidedLabel* elided(const QString& text, const QFont& font, const char* objectName, const QColor& color) {
    auto* shown = new ElidedLabel(text);
    shown->setObjectName(QLatin1String(objectName));
    shown->setFont(font);
    shown->setTextColor(color);
    return shown;
}

// The group's symbol on a faint rounded tile. Painted, because a style sheet per card makes a list of
// hundreds of cards slow to build.
class IconTile final : public QWidget {
public:
    explicit IconTile(const QIcon& icon)
        : icon_(icon) {
        setObjectName(QStringLiteral("groupIcon"));
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 9, 9);
        painter.fillPath(tile, QColor{255, 255, 255, 15});
        icon_.paint(&painter, rect().adjusted(9, 9, -9, -9));
    }

private:
    QIcon icon_;
};

// The label shows the time `ms` relative to now, kept current as time passes.
QLabel* showingRelativeDate(QLabel* label, std::uint64_t ms) {
    RelativeTimeTicker::shared().keepText(label,
                                          [ms](Date now) { return qtText(DateFormat::relative(ms, now)); });
    return label;
}

} // namespace

OldFileGroupCard::OldFileGroupCard(OldFileGroup group, bool expanded, QWidget* parent)
    : QWidget(parent)
    , group_(std::move(group)) {
    setObjectName(QStringLiteral("groupCard"));
    setAccessibleName(qtName(group_.title));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader(expanded));
    if (expanded) {
        column->addWidget(new Hairline);
        column->addWidget(makeFiles());
    }
}

void OldFileGroupCard::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    painter.fillPath(shape, WorkspaceStyle::panel());
    painter.setPen(QPen{WorkspaceStyle::border(), 1});
    painter.drawPath(shape);
}

QWidget* OldFileGroupCard::makeHeader(bool expanded) {
    const QString title = qtName(group_.title);
    const QString path = qtText(group_.path);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(rowSpacing);

    auto* chevron = disclosureButton("expandGroup", title, expanded);
    connect(chevron, &QToolButton::clicked, this, [this, path] { Q_EMIT expansionToggled(path); });
    row->addWidget(chevron);

    row->addWidget(new IconTile(SymbolIcons::icon(group_.keep ? "shippingbox" : "folder")));

    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(
        elided(title, workspaceFont(14, QFont::Bold), "groupTitle", OldLargeControls::primaryText()));
    names->addWidget(elided(qtName(WorkspaceStyle::shortPath(group_.path)), workspaceFont(12), "groupPath",
                            WorkspaceStyle::muted()));
    row->addLayout(names, 1);

    const QColor secondary = OldLargeControls::secondaryText();
    row->addWidget(cell(QString::number(group_.files.size()), workspaceFont(12), "groupFileCount", secondary,
                        filesWidth, Qt::AlignRight));
    row->addWidget(showingRelativeDate(
        cell({}, workspaceFont(12), "groupNewest", secondary, modifiedWidth, Qt::AlignRight),
        OldLargeModel::newestModification(group_)));
    row->addWidget(cell(qtText(formatByteCount(OldLargeModel::groupSize(group_))),
                        workspaceFont(14, QFont::Bold), "groupSize", OldLargeControls::primaryText(),
                        sizeWidth, Qt::AlignRight));

    auto* verdict = new QWidget;
    verdict->setFixedWidth(verdictWidth);
    auto* verdictRow = new QHBoxLayout(verdict);
    verdictRow->setContentsMargins(0, 0, 0, 0);
    auto* badge = group_.keep ? new WorkspaceBadge(QStringLiteral("Keep"), OldLargeControls::standardGrey())
                              : new WorkspaceBadge(QStringLiteral("Your call"), WorkspaceStyle::orange());
    badge->setObjectName(QStringLiteral("groupVerdict"));
    verdictRow->addWidget(badge);
    verdictRow->addStretch();
    row->addWidget(verdict);

    auto* action = new QWidget;
    action->setFixedWidth(actionWidth);
    auto* actionRow = new QHBoxLayout(action);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addStretch();
    if (group_.keep) {
        actionRow->addWidget(
            label(QStringLiteral("Leave as is"), workspaceFont(12), "leaveAsIs", WorkspaceStyle::muted()));
    } else {
        auto* review = new WorkspaceButton(QStringLiteral("Review files\u2026"), ButtonEmphasis::secondary,
                                           QStringLiteral("reviewFiles"));
        connect(review, &QPushButton::clicked, this, [this] { Q_EMIT reviewFilesRequested(group_); });
        actionRow->addWidget(review);
    }
    row->addWidget(action);
    return header;
}

QWidget* OldFileGroupCard::makeFiles() {
    auto* files = new QWidget;
    files->setObjectName(QStringLiteral("groupFiles"));
    auto* column = new QVBoxLayout(files);
    column->setContentsMargins(90, 0, 20, 10);
    column->setSpacing(0);

    auto* note = new QWidget;
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 12, 0, 12);
    auto* info = new QLabel;
    info->setPixmap(SymbolIcons::icon("info.circle").pixmap(12, 12));
    noteRow->addWidget(info);
    noteRow->addWidget(
        label(group_.keep ? QStringLiteral("Bundled app or photo data \u2014 leave these files in place.")
                          : QStringLiteral("Review the app or project as a whole. Removing individual "
                                           "dependencies can break it."),
              workspaceFont(12), "groupNote", OldLargeControls::secondaryText()));
    noteRow->addStretch();
    auto* show = OldLargeControls::link(qtText(LinuxWording::onLinux("Show in Finder")), "showGroup");
    const QString path = qtText(group_.path);
    connect(show, &QPushButton::clicked, this, [this, path] { Q_EMIT revealRequested(path); });
    noteRow->addWidget(show);
    column->addWidget(note);

    const std::string home = realHomeDirectoryURL();
    for (const FileEntry& file : group_.files) {
        column->addWidget(makeFileRow(file, home));
        column->addWidget(new Hairline);
    }
    return files;
}

QWidget* OldFileGroupCard::makeFileRow(const FileEntry& file, const std::string& home) {
    auto* rowWidget = new QWidget;
    rowWidget->setObjectName(QStringLiteral("fileRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 6, 0, 6);
    const QString name = qtName(file.name);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(elided(name, workspaceFont(12), "fileName", OldLargeControls::primaryText()));
    names->addWidget(
        elided(qtName(WorkspaceStyle::shortPath(std::string{paths::deletingLastComponent(file.path)}, home)),
               monospaced(10), "fileFolder", WorkspaceStyle::muted()));
    row->addLayout(names, 1);
    row->addWidget(showingRelativeDate(
        cell({}, workspaceFont(11), "fileModified", WorkspaceStyle::muted(), 90, Qt::AlignHCenter),
        file.mtimeMs));
    row->addWidget(cell(qtText(formatByteCount(file.size)), workspaceFont(12, QFont::DemiBold), "fileSize",
                        OldLargeControls::primaryText(), 100, Qt::AlignRight));
    row->addWidget(revealButton(qtText(file.path), name));
    return rowWidget;
}

QWidget* OldFileGroupCard::revealButton(const QString& path, const QString& accessibleName) {
    auto* reveal = new QToolButton;
    reveal->setObjectName(QStringLiteral("revealFile"));
    const QString revealText = qtText(LinuxWording::onLinux("Reveal in Finder"));
    reveal->setAccessibleName(revealText + QStringLiteral(" ") + accessibleName);
    reveal->setToolTip(revealText);
    reveal->setAutoRaise(true);
    reveal->setIcon(SymbolIcons::icon("arrow.up.right.square"));
    connect(reveal, &QToolButton::clicked, this, [this, path] { Q_EMIT revealRequested(path); });
    return reveal;
}

} // namespace sorvane
