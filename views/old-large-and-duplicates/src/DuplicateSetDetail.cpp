#include "DuplicateWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateBadge.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetDetail.h>

namespace sorvane {
namespace {

QColor withAlpha(QColor color, float alpha) {
    color.setAlphaF(alpha);
    return color;
}

// "✓ Keep" / "Keep": a capsule, green and filled for the keeper, outlined for the others.
class KeepButton final : public QPushButton {
public:
    KeepButton(bool keeper, QWidget* parent = nullptr)
        : QPushButton(keeper ? QStringLiteral("\u2713 Keep") : QStringLiteral("Keep"), parent)
        , keeper_(keeper) {
        setObjectName(QStringLiteral("keepCopy"));
        setFont(workspaceFont(11, QFont::Bold));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        return QSize{metrics.horizontalAdvance(text()), metrics.height()}.grownBy(QMargins{10, 5, 10, 5});
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath capsule;
        capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
        if (keeper_) {
            painter.fillPath(capsule, withAlpha(WorkspaceStyle::green(), 0.1F));
        }
        painter.setPen(
            QPen{keeper_ ? withAlpha(WorkspaceStyle::green(), 0.5F) : WorkspaceStyle::border(), 1});
        painter.drawPath(capsule);
        painter.setPen(keeper_ ? WorkspaceStyle::green() : WorkspaceStyle::muted());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool keeper_;
};

using DuplicateWidgets::plainLabel;

} // namespace

DuplicateSetDetail::DuplicateSetDetail(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store) {
    setObjectName(QStringLiteral("duplicateSetDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(0);
    hint_ = plainLabel(QStringLiteral("Choose a duplicate set"), workspaceFont(TextStyle::body),
                       WorkspaceStyle::muted());
    hint_->setObjectName(QStringLiteral("chooseSetHint"));
    column->addWidget(hint_, 0, Qt::AlignTop);

    content_ = new QWidget;
    auto* parts = new QVBoxLayout(content_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(20);
    column->addWidget(content_, 1);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    badge_ = new DuplicateBadge(52);
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    name_ = new ElidedLabel;
    name_->setObjectName(QStringLiteral("setName"));
    name_->setFont(workspaceFont(18, QFont::Bold));
    titles->addWidget(name_);
    subtitle_ = plainLabel({}, workspaceFont(12), WorkspaceStyle::muted());
    subtitle_->setObjectName(QStringLiteral("setSubtitle"));
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    toggleSet_ = new WorkspaceButton({}, ButtonEmphasis::secondary, QStringLiteral("toggleSet"));
    connect(toggleSet_, &QPushButton::clicked, this, [this] {
        if (shown_) {
            store_.toggleDuplicateGroup(shown_->id);
        }
    });
    header->addWidget(toggleSet_, 0, Qt::AlignVCenter);
    parts->addLayout(header);

    namesWarning_ = new DuplicateWidgets::FilledPanel(withAlpha(WorkspaceStyle::orange(), 0.14F), 10);
    namesWarning_->setObjectName(QStringLiteral("namesWarning"));
    auto* warning = new QVBoxLayout(namesWarning_);
    warning->setContentsMargins(14, 14, 14, 14);
    warning->setSpacing(5);
    warning->addWidget(plainLabel(QStringLiteral("Names differ \u2014 review"),
                                  workspaceFont(12, QFont::Bold), WorkspaceStyle::orange()));
    auto* advice = plainLabel(QStringLiteral("Same content under different names. Keep the name and location "
                                             "you will look for later."),
                              workspaceFont(12), palette().color(QPalette::WindowText));
    advice->setWordWrap(true);
    warning->addWidget(advice);
    parts->addWidget(namesWarning_);

    auto* headings = new QHBoxLayout;
    headings->setSpacing(12);
    const QFont headingFont = workspaceFont(10, QFont::DemiBold);
    auto* action = plainLabel(QStringLiteral("Action"), headingFont, WorkspaceStyle::muted());
    action->setFixedWidth(80);
    headings->addWidget(action);
    headings->addWidget(plainLabel(QStringLiteral("Copy"), headingFont, WorkspaceStyle::muted()), 1);
    auto* size = plainLabel(QStringLiteral("Size"), headingFont, WorkspaceStyle::muted());
    size->setFixedWidth(90);
    size->setAlignment(Qt::AlignCenter);
    headings->addWidget(size);
    parts->addLayout(headings);

    copiesArea_ = new QScrollArea;
    copiesArea_->setObjectName(QStringLiteral("setCopies"));
    copiesArea_->setWidgetResizable(true);
    copiesArea_->setFrameShape(QFrame::NoFrame);
    copiesArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copiesArea_->viewport()->setAutoFillBackground(false);
    parts->addWidget(copiesArea_, 1);

    connect(&store_, &ScanStore::selectedDuplicatePathsChanged, this, &DuplicateSetDetail::refreshSelection);
    showGroup(nullptr);
}

void DuplicateSetDetail::retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(&retired_);
        widget->deleteLater();
    }
}

void DuplicateSetDetail::showGroup(const DuplicateGroup* group) {
    hint_->setVisible(group == nullptr);
    content_->setVisible(group != nullptr);
    if (group == nullptr) {
        shown_.reset();
        return;
    }
    if (shown_ && *shown_ == *group) {
        refreshSelection();
        return;
    }
    shown_ = *group;
    const std::string_view name =
        DuplicateFinderModel::setName(*group, DuplicateFinderModel::detailFallbackName);
    badge_->setBadge(DuplicateFinderModel::badge(group->files.empty() ? std::string_view{} : name));
    name_->setText(qtName(name));
    subtitle_->setText(qtText(DuplicateFinderModel::detailSubtitle(*group)));
    namesWarning_->setVisible(DuplicateFinderModel::namesDiffer(*group));
    rebuildCopies(*group);
    refreshSelection();
}

void DuplicateSetDetail::rebuildCopies(const DuplicateGroup& group) {
    const int scrolled =
        copiesArea_->verticalScrollBar() != nullptr ? copiesArea_->verticalScrollBar()->value() : 0;
    checkboxes_.clear();
    if (copies_ != nullptr) {
        retire(copiesArea_->takeWidget());
    }
    copies_ = new QWidget;
    auto* list = new QVBoxLayout(copies_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    const std::string home = realHomeDirectoryURL();
    for (const auto& file : group.files) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("copyRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 12, 0, 12);
        line->setSpacing(12);

        auto* keep = new KeepButton(file.isKeeper);
        const QString fileName = qtName(file.name());
        keep->setAccessibleName((file.isKeeper ? QStringLiteral("Keeping ") : QStringLiteral("Keep ")) +
                                fileName);
        connect(keep, &QPushButton::clicked, this,
                [this, path = file.path, id = group.id] { store_.chooseDuplicateKeeper(path, id); });
        auto* keepFrame = new QWidget;
        keepFrame->setFixedWidth(80);
        auto* keepLayout = new QHBoxLayout(keepFrame);
        keepLayout->setContentsMargins(0, 0, 0, 0);
        keepLayout->addWidget(keep, 0, Qt::AlignCenter);
        line->addWidget(keepFrame);

        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* name = new ElidedLabel(fileName);
        name->setObjectName(QStringLiteral("copyName"));
        name->setFont(workspaceFont(12, file.isKeeper ? QFont::Bold : QFont::Normal));
        texts->addWidget(name);
        auto* folder = new ElidedLabel(qtName(DuplicateFinderModel::folderText(file.path, home)));
        folder->setObjectName(QStringLiteral("copyFolder"));
        QFont mono = workspaceFont(10);
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        folder->setFont(mono);
        folder->setTextColor(WorkspaceStyle::muted());
        texts->addWidget(folder);
        if (const auto others = DuplicateFinderModel::otherNamesText(file, home)) {
            auto* names = new ElidedLabel(qtName(*others));
            names->setObjectName(QStringLiteral("copyOtherNames"));
            names->setFont(workspaceFont(10));
            names->setTextColor(WorkspaceStyle::orange());
            texts->addWidget(names);
        }
        line->addLayout(texts, 1);

        if (!file.isKeeper) {
            auto* box = new QCheckBox;
            box->setObjectName(QStringLiteral("trashCheckbox"));
            box->setAccessibleName(QStringLiteral("Trash ") + fileName);
            box->setToolTip(QStringLiteral("Select this copy for Trash"));
            // The store flips the path; the box only redraws what the store then holds.
            connect(box, &QCheckBox::clicked, this, [this, path = file.path] {
                if (shown_) {
                    const auto found =
                        std::find_if(shown_->files.begin(), shown_->files.end(),
                                     [&](const DuplicateFile& copy) { return copy.path == path; });
                    if (found != shown_->files.end()) {
                        store_.toggleDuplicate(*found);
                    }
                }
                refreshSelection();
            });
            line->addWidget(box);
            checkboxes_.emplace_back(file.path, box);
        }
        auto* size = plainLabel(qtText(formatByteCount(file.size)), workspaceFont(12, QFont::DemiBold),
                                palette().color(QPalette::WindowText));
        size->setFixedWidth(85);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(size);

        auto* reveal = new QToolButton;
        reveal->setObjectName(QStringLiteral("revealCopy"));
        const QString revealText = qtText(LinuxWording::onLinux("Reveal in Finder"));
        reveal->setAccessibleName(revealText + QLatin1Char(' ') + fileName);
        reveal->setToolTip(revealText);
        reveal->setIcon(SymbolIcons::icon("arrow.up.right.square"));
        reveal->setAutoRaise(true);
        connect(reveal, &QToolButton::clicked, this,
                [path = file.path] { PlatformActions::showInFileManager(paths::escapedPath(path)); });
        line->addWidget(reveal);
        list->addWidget(row);

        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        WorkspaceStyle::fillBackground(*divider, withAlpha(WorkspaceStyle::border(), 0.5F));
        list->addWidget(divider);
    }
    list->addStretch(1);
    copiesArea_->setWidget(copies_);
    // The area fills what it holds; the card's panel shows through instead.
    copies_->setAutoFillBackground(false);
    if (shown_ && copiesArea_->verticalScrollBar() != nullptr) {
        copiesArea_->verticalScrollBar()->setValue(scrolled);
    }
}

void DuplicateSetDetail::refreshSelection() {
    if (!shown_) {
        return;
    }
    const auto& selected = store_.selectedDuplicatePaths();
    const bool skipped = DuplicateFinderModel::isSkipped(*shown_, selected);
    const QString toggleText = qtText(DuplicateFinderModel::skipButtonText(skipped));
    toggleSet_->setText(toggleText);
    toggleSet_->setAccessibleName(toggleText);
    toggleSet_->updateGeometry();
    for (const auto& [path, box] : checkboxes_) {
        const QSignalBlocker quiet{box};
        box->setChecked(selected.contains(path));
    }
}

void DuplicateSetDetail::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    WorkspaceCard::paintCard(painter, rect());
}

} // namespace sorvane
