#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/app/BusySpinner.h>
#include <sorvane/app/NavigationRailView.h>
#include <sorvane/app/RailModel.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SectionPresentation.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#ifndef SORVANE_SUPPORT_EMAIL
#define SORVANE_SUPPORT_EMAIL "support@sorvane.example"
#endif

namespace sorvane {

// One section's row: symbol, title and badge on a rounded highlight when selected. Painted, so that
// the whole row is the hit area.
class RailRow final : public QAbstractButton {
public:
    static constexpr int rowHeight = 32;

    explicit RailRow(AppSection section)
        : section_(section) {
        const QString title = qtText(SectionPresentation::title(section));
        setText(title);
        setAccessibleName(title);
        setObjectName(QStringLiteral("rail.") + qtText(rawValue(section)));
        setFixedHeight(rowHeight);
        setCursor(Qt::PointingHandCursor);
        // Checkable for the selection's sake only: a click navigates, the store decides what shows.
        setCheckable(true);
        const std::string_view symbol = SectionPresentation::symbol(section);
        selectedSymbol_ = SymbolIcons::tinted(symbol, symbolSide, WorkspaceStyle::blue());
        unselectedSymbol_ = SymbolIcons::tinted(symbol, symbolSide, WorkspaceStyle::muted());
    }

    // Checked is selected: the section the store shows.
    void setSelected(bool selected) {
        setChecked(selected);
        // The colour the symbol is drawn in, for tests and tools that look at the row.
        setProperty("symbolTint", selected ? WorkspaceStyle::blue() : WorkspaceStyle::muted());
        update();
    }
    void setBadge(const QString& badge) {
        badge_ = badge;
        setAccessibleDescription(badge);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QColor fill = WorkspaceStyle::blue();
            fill.setAlphaF(0.21F);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect(), 7, 7);
        }
        const QRect inner = rect().adjusted(10, 0, -10, 0);
        const QRect iconBox{inner.left(), inner.center().y() - 7, 15, 15};
        painter.drawPixmap(iconBox.adjusted(1, 1, -1, -1), isChecked() ? selectedSymbol_ : unselectedSymbol_);
        painter.setFont(workspaceFont(12, isChecked() ? QFont::Bold : QFont::Medium));
        painter.setPen(palette().color(QPalette::WindowText));
        QRect titleBox = inner.adjusted(15 + 11, 0, 0, 0);
        if (!badge_.isEmpty()) {
            const bool junk = section_ == AppSection::junk;
            const QFont badgeFont = workspaceFont(11, junk ? QFont::Bold : QFont::Normal);
            const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badge_);
            painter.save();
            painter.setFont(badgeFont);
            painter.setPen(junk ? WorkspaceStyle::orange() : WorkspaceStyle::muted());
            painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, badge_);
            painter.restore();
            titleBox.setRight(inner.right() - badgeWidth - 6);
        }
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr int symbolSide = 13;

    AppSection section_;
    QPixmap selectedSymbol_;
    QPixmap unselectedSymbol_;
    QString badge_;
};

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& color) {
    auto* shown = new QLabel(text);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    WorkspaceStyle::setTextColor(*shown, color);
    return shown;
}

// The small window the Support button opens beside the rail.
QWidget* makeSupportPopover(QWidget* anchor, const NavigationRailView::MailOpener& openMail) {
    auto* popover = new QWidget(anchor, Qt::Popup);
    popover->setObjectName(QStringLiteral("supportPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPalette(WorkspaceStyle::darkPalette());
    popover->setAutoFillBackground(true);
    popover->setFixedWidth(330);
    auto* column = new QVBoxLayout(popover);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(label(QStringLiteral("Sorvane"), workspaceFont(TextStyle::headline),
                             WorkspaceStyle::darkPalette().color(QPalette::WindowText)));
    heading->addWidget(label(QStringLiteral("Version ") + NavigationRailView::version(),
                             workspaceFont(TextStyle::caption), WorkspaceStyle::muted()));
    column->addLayout(heading);
    auto* help = label(QStringLiteral("Need help or want to report a problem? Contact support by email."),
                       workspaceFont(TextStyle::body), WorkspaceStyle::muted());
    help->setWordWrap(true);
    column->addWidget(help);
    auto* mail = new QToolButton;
    mail->setObjectName(QStringLiteral("supportMail"));
    mail->setAccessibleName(QStringLiteral("Email support"));
    mail->setText(NavigationRailView::supportAddress());
    mail->setIcon(SymbolIcons::icon("envelope"));
    mail->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mail->setAutoRaise(true);
    mail->setCursor(Qt::PointingHandCursor);
    WorkspaceStyle::setTextColor(*mail, WorkspaceStyle::blue());
    QObject::connect(mail, &QToolButton::clicked, popover,
                     [openMail] { openMail(NavigationRailView::supportAddress()); });
    column->addWidget(mail, 0, Qt::AlignLeft);
    return popover;
}

} // namespace

NavigationRailView::NavigationRailView(ScanStore& store, QWidget* parent, MailOpener openMail)
    : QWidget(parent)
    , store_(store)
    , openMail_(openMail ? std::move(openMail) : MailOpener{&PlatformActions::openMailLink})
    , scanCard_(new WorkspaceCard(12))
    , scanPath_(new ElidedLabel)
    , pauseOrResume_(new WorkspaceButton(QStringLiteral("Pause"), ButtonEmphasis::secondary,
                                         QStringLiteral("railPauseOrResume")))
    , freeSpaceCard_(new WorkspaceCard(12))
    , volumeName_(label({}, workspaceFont(12, QFont::Bold), palette().color(QPalette::WindowText)))
    , usedPercent_(label({}, workspaceFont(11, QFont::Bold), WorkspaceStyle::orange()))
    , usedBar_(new StorageSegments({}, 4))
    , freeText_(label({}, workspaceFont(11), WorkspaceStyle::muted()))
    , support_(nullptr) {
    setObjectName(QStringLiteral("navigationRail"));
    setAccessibleName(QStringLiteral("Sections"));
    setFixedWidth(railWidth);
    WorkspaceStyle::fillBackground(*this, WorkspaceStyle::panel());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 0, 11 + 1, 12);
    column->setSpacing(2);
    column->addSpacing(43);
    for (const AppSection section : allCases<AppSection>()) {
        auto* row = new RailRow(section);
        connect(row, &QAbstractButton::clicked, this, [this, section] {
            store_.navigate(section);
            // The click toggled the row; the store's section decides.
            showSections();
        });
        rows_[section] = row;
    }
    for (const AppSection section : RailModel::topRows(AppSection::analyzer)) {
        column->addWidget(rows_[section]);
    }
    auto* heading =
        label(QStringLiteral("Clean up"), workspaceFont(11, QFont::DemiBold), WorkspaceStyle::muted());
    heading->setContentsMargins(10, 23, 0, 8);
    column->addWidget(heading);
    for (const AppSection section : RailModel::cleanupRows()) {
        column->addWidget(rows_[section]);
    }
    column->addStretch(1);
    column->addSpacing(12);

    // The running scan.
    auto* scanning = new QHBoxLayout;
    scanning->addWidget(new BusySpinner(WorkspaceStyle::muted()));
    auto* busy = label(QStringLiteral("Scanning\u2026"), workspaceFont(TextStyle::body),
                       palette().color(QPalette::WindowText));
    scanning->addWidget(busy);
    scanning->addStretch(1);
    scanPath_->setFont(workspaceFont(TextStyle::caption));
    scanPath_->setTextColor(WorkspaceStyle::muted());
    scanPath_->setObjectName(QStringLiteral("railScanPath"));
    auto* cancel = new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                       QStringLiteral("railCancel"));
    connect(pauseOrResume_, &QAbstractButton::clicked, this, [this] {
        if (store_.isPaused()) {
            store_.resumeScan();
        } else {
            store_.pauseScan();
        }
    });
    connect(cancel, &QAbstractButton::clicked, this, [this] { store_.cancelScan(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pauseOrResume_);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* scanLayout = static_cast<QVBoxLayout*>(scanCard_->layout());
    scanLayout->setSpacing(8);
    scanLayout->addLayout(scanning);
    scanLayout->addWidget(scanPath_);
    scanLayout->addLayout(buttons);
    scanCard_->setObjectName(QStringLiteral("railScanCard"));
    column->addWidget(scanCard_);

    // The free space of the home folder's volume.
    auto* nameRow = new QHBoxLayout;
    auto* drive = new QLabel;
    drive->setPixmap(SymbolIcons::icon("internaldrive").pixmap(14, 14));
    nameRow->addWidget(drive);
    nameRow->addWidget(volumeName_, 1);
    nameRow->addSpacing(2);
    nameRow->addWidget(usedPercent_);
    volumeName_->setObjectName(QStringLiteral("railVolumeName"));
    usedPercent_->setObjectName(QStringLiteral("railUsedPercent"));
    freeText_->setObjectName(QStringLiteral("railFreeText"));
    usedBar_->setObjectName(QStringLiteral("railUsedBar"));
    auto* freeLayout = static_cast<QVBoxLayout*>(freeSpaceCard_->layout());
    freeLayout->setSpacing(9);
    freeLayout->addLayout(nameRow);
    freeLayout->addWidget(usedBar_);
    freeLayout->addWidget(freeText_);
    freeSpaceCard_->setObjectName(QStringLiteral("railFreeSpaceCard"));
    auto* freeRow = new QHBoxLayout;
    freeRow->setContentsMargins(4, 0, 4, 0);
    freeRow->addWidget(freeSpaceCard_);
    column->addLayout(freeRow);

    auto* support = new QToolButton;
    support->setObjectName(QStringLiteral("railSupport"));
    support->setAccessibleName(QStringLiteral("Support"));
    support->setText(QStringLiteral("Support"));
    support->setIcon(SymbolIcons::icon("lifepreserver"));
    support->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    support->setAutoRaise(true);
    support->setFont(workspaceFont(12));
    WorkspaceStyle::setTextColor(*support, WorkspaceStyle::muted());
    connect(support, &QToolButton::clicked, this, &NavigationRailView::toggleSupport);
    support_ = support;
    column->addWidget(support, 0, Qt::AlignLeft);

    connect(&store_, &ScanStore::sectionChanged, this, &NavigationRailView::showSections);
    connect(&store_, &ScanStore::quickCategoriesChanged, this, &NavigationRailView::showBadges);
    connect(&store_, &ScanStore::stateChanged, this, &NavigationRailView::showScan);
    connect(&store_, &ScanStore::isPausedChanged, this, &NavigationRailView::showScan);
    connect(&store_, &ScanStore::selectedPathChanged, this, &NavigationRailView::showScan);
    connect(&store_, &ScanStore::mountedVolumesChanged, this, &NavigationRailView::showFreeSpace);
    showSections();
    showBadges();
    showScan();
    showFreeSpace();
}

QString NavigationRailView::supportAddress() {
    return QStringLiteral(SORVANE_SUPPORT_EMAIL);
}

QString NavigationRailView::version() {
    return QCoreApplication::applicationVersion();
}

QWidget* NavigationRailView::supportPopover() const {
    return popover_;
}

void NavigationRailView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter{this};
    painter.fillRect(QRect{width() - 1, 0, 1, height()}, WorkspaceStyle::border());
}

void NavigationRailView::showSections() {
    const AppSection shown = store_.section();
    for (const auto& [section, row] : rows_) {
        row->setSelected(section == shown);
    }
    rows_[AppSection::analyzer]->setVisible(shown == AppSection::analyzer);
}

void NavigationRailView::showBadges() {
    for (const auto& [section, row] : rows_) {
        row->setBadge(qtText(RailModel::sectionBadge(store_.quickCategories(), section).value_or("")));
    }
}

void NavigationRailView::showScan() {
    scanCard_->setVisible(store_.state().phase() == ScanStore::State::Phase::scanning);
    scanPath_->setText(qtName(WorkspaceStyle::shortPath(store_.selectedPath().value_or(""))));
    pauseOrResume_->setText(store_.isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    pauseOrResume_->setAccessibleName(pauseOrResume_->text());
}

void NavigationRailView::showFreeSpace() {
    const auto volume = RailModel::railVolume(store_.mountedVolumes(), realHomeDirectoryURL());
    freeSpaceCard_->setVisible(volume.has_value());
    if (!volume) {
        return;
    }
    const RailModel::FreeSpace space = RailModel::freeSpace(*volume);
    volumeName_->setText(qtName(volume->name));
    usedPercent_->setText(QString::number(space.usedPercent) + QLatin1Char('%'));
    QColor gray{142, 142, 147};
    gray.setAlphaF(0.3F);
    usedBar_->setValues({{static_cast<double>(space.usedBytes), WorkspaceStyle::orange()},
                         {static_cast<double>(space.availableBytes), gray}});
    freeText_->setText(qtText(space.freeText));
}

void NavigationRailView::toggleSupport() {
    if (popover_) {
        popover_->close();
        return;
    }
    popover_ = makeSupportPopover(this, openMail_);
    popover_->adjustSize();
    // Beside the rail, level with the button.
    popover_->move(
        support_->mapToGlobal(QPoint{railWidth - support_->x(), support_->height() - popover_->height()}));
    popover_->show();
}

} // namespace sorvane
