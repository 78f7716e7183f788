#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/app/IgnoredPathList.h>
#include <sorvane/app/SettingsView.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/store/FolderPicker.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>

namespace sorvane {
namespace {

constexpr int lowDiskMinimum = 5;
constexpr int lowDiskMaximum = 100;
constexpr int lowDiskStep = 5;

QGroupBox* section(const QString& title, const QString& objectName, QLayout* content) {
    auto* box = new QGroupBox(title);
    box->setObjectName(objectName);
    box->setLayout(content);
    return box;
}

QLabel* secondaryLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QString thresholdText(double gigabytes) {
    return QStringLiteral("%1 GB").arg(static_cast<long long>(std::trunc(gigabytes)));
}

} // namespace

SettingsView::SettingsView(FolderPicker& picker, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , picker_(picker)
    , theme_(new QButtonGroup(this))
    , notifications_(new QCheckBox(QStringLiteral("Scan completion notifications")))
    , lowDiskRow_(new QWidget)
    , lowDisk_(new QSlider(Qt::Horizontal))
    , lowDiskValue_(new QLabel)
    , ignoredRows_(new QVBoxLayout) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(fixedSize);
    AppSettings& settings = AppSettings::shared();

    // Appearance: a segmented picker.
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(new QLabel(QStringLiteral("Theme")));
    themeRow->addStretch(1);
    themeRow->setSpacing(0);
    for (const Appearance appearance : allCases<Appearance>()) {
        const std::string_view raw = rawValue(appearance);
        QString text = qtText(raw);
        text[0] = text[0].toUpper();
        auto* segment = new QToolButton;
        segment->setText(text);
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("theme.") + qtText(raw));
        segment->setAccessibleName(QStringLiteral("Theme ") + text);
        theme_->addButton(segment, static_cast<int>(appearance));
        themeRow->addWidget(segment);
    }
    theme_->setExclusive(true);
    // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
    connect(theme_, &QButtonGroup::idToggled, this, [](int id, bool checked) {
        if (checked) {
            AppSettings::shared().setAppearance(static_cast<Appearance>(id));
        }
    });

    // Notifications and the low-disk threshold, which only matters while notifications are on.
    notifications_->setObjectName(QStringLiteral("notificationsToggle"));
    notifications_->setAccessibleName(notifications_->text());
    connect(notifications_, &QCheckBox::clicked, this,
            [](bool checked) { AppSettings::shared().setNotificationsEnabled(checked); });
    lowDisk_->setObjectName(QStringLiteral("lowDiskSlider"));
    lowDisk_->setAccessibleName(QStringLiteral("Low disk warning"));
    lowDisk_->setRange(lowDiskMinimum, lowDiskMaximum);
    lowDisk_->setSingleStep(lowDiskStep);
    lowDisk_->setPageStep(lowDiskStep);
    lowDisk_->setTickInterval(lowDiskStep);
    connect(lowDisk_, &QSlider::valueChanged, this, [this](int value) {
        const int stepped = (value + lowDiskStep / 2) / lowDiskStep * lowDiskStep;
        if (stepped != value) {
            lowDisk_->setValue(stepped);
            return;
        }
        AppSettings::shared().setLowDiskThresholdGB(stepped);
    });
    lowDiskValue_->setObjectName(QStringLiteral("lowDiskValue"));
    lowDiskValue_->setFixedWidth(55);
    lowDiskValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lowDiskLayout = new QHBoxLayout(lowDiskRow_);
    lowDiskLayout->setContentsMargins(0, 0, 0, 0);
    lowDiskLayout->addWidget(new QLabel(QStringLiteral("Low disk warning")));
    lowDiskLayout->addWidget(lowDisk_, 1);
    lowDiskLayout->addWidget(lowDiskValue_);
    lowDiskRow_->setObjectName(QStringLiteral("lowDiskRow"));
    auto* notificationsLayout = new QVBoxLayout;
    notificationsLayout->addWidget(notifications_);
    notificationsLayout->addWidget(lowDiskRow_);

    // Privacy: fixed statements.
    auto* privacy = new QGridLayout;
    const std::pair<const char*, const char*> statements[] = {
        {"Processing", "100% offline"}, {"Telemetry", "None"}, {"Deletion", "Trash only"}};
    int row = 0;
    for (const auto& [label, value] : statements) {
        privacy->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        auto* shown = secondaryLabel(QString::fromUtf8(value));
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        privacy->addWidget(shown, row, 1);
        ++row;
    }

    // Ignored paths, rebuilt from the working copy after every change.
    auto* ignoredLayout = new QVBoxLayout;
    ignoredRows_->setContentsMargins(0, 0, 0, 0);
    ignoredLayout->addLayout(ignoredRows_);
    auto* add = new QPushButton(QStringLiteral("Add Folder\u2026"));
    add->setObjectName(QStringLiteral("addIgnoredFolder"));
    add->setAccessibleName(QStringLiteral("Add Folder"));
    connect(add, &QPushButton::clicked, this, &SettingsView::addIgnoredFolder);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    ignoredLayout->addLayout(addRow);

    // Onboarding.
    auto* onboarding = new QPushButton(QStringLiteral("Show Onboarding Again"));
    onboarding->setObjectName(QStringLiteral("showOnboardingAgain"));
    onboarding->setAccessibleName(onboarding->text());
    connect(onboarding, &QPushButton::clicked, this, [this] {
        AppSettings::shared().setHasCompletedOnboarding(false);
        close();
    });
    auto* onboardingRow = new QHBoxLayout;
    onboardingRow->addWidget(onboarding);
    onboardingRow->addStretch(1);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(16, 16, 16, 16);
    form->addWidget(section(QStringLiteral("Appearance"), QStringLiteral("appearanceSection"), themeRow));
    form->addWidget(section(QStringLiteral("Notifications"), QStringLiteral("notificationsSection"),
                            notificationsLayout));
    form->addWidget(section(QStringLiteral("Privacy"), QStringLiteral("privacySection"), privacy));
    form->addWidget(
        section(QStringLiteral("Ignored Paths"), QStringLiteral("ignoredPathsSection"), ignoredLayout), 1);
    form->addWidget(
        section(QStringLiteral("Onboarding"), QStringLiteral("onboardingSection"), onboardingRow));

    connect(&settings, &AppSettings::appearanceChanged, this, &SettingsView::showSettings);
    connect(&settings, &AppSettings::notificationsEnabledChanged, this, &SettingsView::showSettings);
    connect(&settings, &AppSettings::lowDiskThresholdGBChanged, this, &SettingsView::showSettings);
    showSettings();
    loadIgnoredPaths();
}

void SettingsView::showEvent(QShowEvent* event) {
    loadIgnoredPaths();
    QWidget::showEvent(event);
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsView::showSettings() {
    const Appearance appearance = AppSettings::appearance();
    setPalette(AppearancePalette::palette(appearance));
    if (QAbstractButton* segment = theme_->button(static_cast<int>(appearance))) {
        const QSignalBlocker quiet{theme_}; // showing the stored value writes nothing
        segment->setChecked(true);
    }
    const bool enabled = AppSettings::notificationsEnabled();
    notifications_->setChecked(enabled);
    lowDiskRow_->setEnabled(enabled);
    const double threshold = AppSettings::lowDiskThresholdGB();
    {
        const QSignalBlocker quiet{lowDisk_};
        lowDisk_->setValue(static_cast<int>(std::lround(threshold)));
    }
    lowDiskValue_->setText(thresholdText(threshold));
}

void SettingsView::loadIgnoredPaths() {
    ignoredPaths_ = AppSettings::ignoredPaths();
    showIgnoredPaths();
}

void SettingsView::storeIgnoredPaths(const QStringList& paths) {
    ignoredPaths_ = paths;
    AppSettings::shared().setIgnoredPaths(paths);
    showIgnoredPaths();
}

void SettingsView::addIgnoredFolder() {
    const std::optional<std::string> chosen =
        picker_.chooseFolder({std::nullopt, "Choose a folder to exclude from future disk scans.", "Ignore",
                              FolderCreation::platformDefault});
    if (!chosen) {
        return;
    }
    if (auto added = IgnoredPathList::adding(ignoredPaths_, qtText(*chosen))) {
        storeIgnoredPaths(*added);
    }
}

void SettingsView::showIgnoredPaths() {
    // The row's own remove button may be the caller.
    removeLayoutItems(*ignoredRows_);
    if (ignoredPaths_.isEmpty()) {
        auto* empty = secondaryLabel(QStringLiteral("No ignored folders"));
        empty->setObjectName(QStringLiteral("noIgnoredFolders"));
        ignoredRows_->addWidget(empty);
        empty->show();
        return;
    }
    for (const QString& path : ignoredPaths_) {
        auto* rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("ignoredPathRow"));
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolIcons::icon("folder").pixmap(16, 16));
        row->addWidget(icon);
        row->addWidget(new ElidedLabel(qtName(utf8Text(path))), 1);
        auto* remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeIgnoredPath"));
        remove->setAccessibleName(QStringLiteral("Remove ") + qtName(utf8Text(path)));
        remove->setIcon(SymbolIcons::icon("minus.circle"));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this,
                [this, path] { storeIgnoredPaths(IgnoredPathList::removing(ignoredPaths_, path)); });
        row->addWidget(remove);
        ignoredRows_->addWidget(rowWidget);
        // Now rather than from the event loop, so that the list is never a frame late.
        rowWidget->show();
    }
}

} // namespace sorvane
