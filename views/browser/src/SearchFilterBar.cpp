#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidgetAction>
#include <sorvane/core/HiddenFileFilter.h>
#include <sorvane/core/ModifiedDateFilter.h>
#include <sorvane/core/PackageFilter.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/FilterText.h>
#include <sorvane/views/browser/SearchFilterBar.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

QLineEdit* field(const QString& placeholder, const char* name, int width) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(placeholder);
    if (width > 0) {
        edit->setFixedWidth(width);
    }
    return edit;
}

// The field the picker of `Choice` edits.
template <class Choice> Choice ScanFilter::*pickerField();
template <> ModifiedDateFilter ScanFilter::*pickerField<ModifiedDateFilter>() {
    return &ScanFilter::modified;
}
template <> HiddenFileFilter ScanFilter::*pickerField<HiddenFileFilter>() {
    return &ScanFilter::hidden;
}
template <> PackageFilter ScanFilter::*pickerField<PackageFilter>() {
    return &ScanFilter::packages;
}

template <class Choice> void checkChoice(QActionGroup& group, Choice chosen) {
    const QString raw = qtText(rawValue(chosen));
    for (QAction* action : group.actions()) {
        const QSignalBlocker quiet{action};
        action->setChecked(action->data().toString() == raw);
    }
}

} // namespace

SearchFilterBar::SearchFilterBar(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store) {
    setObjectName(QStringLiteral("searchFilterBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);

    auto edit = [this](auto change) {
        ScanFilter filter = store_.filter();
        change(filter);
        store_.setFilter(std::move(filter));
    };

    query_ = field(QStringLiteral("Name or path"), "filterQuery", 0);
    query_->setMinimumWidth(180);
    QAction* searchIcon = query_->addAction(SymbolIcons::icon("magnifyingglass"), QLineEdit::LeadingPosition);
    // The field draws the icon as a button of its own; a screen reader names it by the action.
    searchIcon->setText(QStringLiteral("Search"));
    for (QObject* shown : searchIcon->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown)) {
            button->setObjectName(QStringLiteral("filterQueryIcon"));
            button->setAccessibleName(searchIcon->text());
        }
    }
    connect(query_, &QLineEdit::textEdited, this,
            [edit](const QString& text) { edit([&](ScanFilter& f) { f.query = utf8Text(text); }); });
    row->addWidget(query_);

    extension_ = field(QStringLiteral("Ext"), "filterExtension", 70);
    extension_->setToolTip(QStringLiteral("File extension, for example dmg or zip"));
    connect(extension_, &QLineEdit::textEdited, this,
            [edit](const QString& text) { edit([&](ScanFilter& f) { f.extensionQuery = utf8Text(text); }); });
    row->addWidget(extension_);

    minimumSize_ = field(QStringLiteral("Min MB"), "filterMinimumSize", 82);
    connect(minimumSize_, &QLineEdit::textChanged, this, [edit](const QString& text) {
        edit([&](ScanFilter& f) { f.minimumSizeBytes = FilterText::megabytes(utf8Text(text)); });
    });
    row->addWidget(minimumSize_);

    filters_ = new QToolButton;
    filters_->setObjectName(QStringLiteral("filterMenuButton"));
    filters_->setText(QStringLiteral("Filters"));
    filters_->setAccessibleName(QStringLiteral("Filters"));
    filters_->setIcon(SymbolIcons::icon("line.3.horizontal.decrease.circle"));
    filters_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filters_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(filters_);
    menu->setObjectName(QStringLiteral("filterMenu"));
    modified_ = addPicker<ModifiedDateFilter>(*menu, QStringLiteral("Modified"), "filterModified");
    hidden_ = addPicker<HiddenFileFilter>(*menu, QStringLiteral("Hidden"), "filterHidden");
    packages_ = addPicker<PackageFilter>(*menu, QStringLiteral("Packages"), "filterPackages");
    menu->addSeparator();
    owner_ = field(QStringLiteral("Owner UID"), "filterOwner", 0);
    auto* ownerAction = new QWidgetAction(menu);
    ownerAction->setDefaultWidget(owner_);
    menu->addAction(ownerAction);
    connect(owner_, &QLineEdit::textChanged, this, [edit](const QString& text) {
        edit([&](ScanFilter& f) { f.ownerUID = FilterText::ownerUID(utf8Text(text)); });
    });
    filters_->setMenu(menu);
    row->addWidget(filters_);

    busy_ = new QProgressBar;
    busy_->setObjectName(QStringLiteral("filterBusy"));
    busy_->setAccessibleName(QStringLiteral("Filtering"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(60, 6);
    busy_->hide();
    row->addWidget(busy_);

    matches_ = new QLabel;
    matches_->setObjectName(QStringLiteral("filterMatches"));
    matches_->setTextFormat(Qt::PlainText);
    matches_->setFont(workspaceFont(TextStyle::caption));
    WorkspaceStyle::setTextColor(*matches_, WorkspaceStyle::muted());
    row->addWidget(matches_);
    clear_ = new QToolButton;
    clear_->setObjectName(QStringLiteral("filterClear"));
    clear_->setText(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear"));
    clear_->setIcon(SymbolIcons::icon("xmark.circle"));
    clear_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    clear_->setAutoRaise(true);
    connect(clear_, &QToolButton::clicked, this, &SearchFilterBar::clear);
    row->addWidget(clear_);
    row->addStretch(1);

    connect(&store_, &ScanStore::filterChanged, this, &SearchFilterBar::showFilter);
    showFilter();
    setMatches(0, false);
}

template <class Choice>
QActionGroup* SearchFilterBar::addPicker(QMenu& menu, const QString& title, const char* name) {
    QMenu* picker = menu.addMenu(title);
    picker->setObjectName(QLatin1String(name));
    auto* group = new QActionGroup(picker);
    group->setExclusive(true);
    for (const Choice choice : allCases<Choice>()) {
        QAction* action = picker->addAction(qtText(sorvane::title(choice)));
        action->setObjectName(QLatin1String(name) + QLatin1Char('.') + qtText(rawValue(choice)));
        action->setCheckable(true);
        action->setData(qtText(rawValue(choice)));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] {
            ScanFilter filter = store_.filter();
            filter.*pickerField<Choice>() = choice;
            store_.setFilter(std::move(filter));
        });
    }
    return group;
}

void SearchFilterBar::showFilter() {
    const ScanFilter& filter = store_.filter();
    // Rewriting a field the user is typing in would move the cursor; only differing texts are set.
    if (query_->text() != qtText(filter.query)) {
        query_->setText(qtText(filter.query));
    }
    if (extension_->text() != qtText(filter.extensionQuery)) {
        extension_->setText(qtText(filter.extensionQuery));
    }
    checkChoice(*modified_, filter.modified);
    checkChoice(*hidden_, filter.hidden);
    checkChoice(*packages_, filter.packages);
}

void SearchFilterBar::setMatches(std::int64_t matchCount, bool isFiltered) {
    // One form for every count, 1 included.
    matches_->setText(qtText(std::to_string(matchCount) + " matches"));
    matches_->setVisible(isFiltered);
    clear_->setVisible(isFiltered);
}

void SearchFilterBar::setBusy(bool busy) {
    busy_->setVisible(busy);
}

void SearchFilterBar::clear() {
    store_.setFilter(ScanFilter{});
    minimumSize_->clear();
    owner_->clear();
}

void SearchFilterBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
}

} // namespace sorvane
