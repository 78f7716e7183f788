#include "CandidateLine.h"
#include "RowPainting.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <sorvane/core/Format.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/cleanup/RecommendationListModel.h>
#include <sorvane/views/cleanup/RecommendationRowDelegate.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int verticalPadding = 8;
constexpr int horizontalPadding = 8;
constexpr int sectionSpacing = 10; // header to items
constexpr int textSpacing = 3;
constexpr int candidateSpacing = 6;
constexpr int queueAllIcon = 16;

QFont headline() {
    return workspaceFont(TextStyle::headline);
}
QFont caption() {
    return workspaceFont(TextStyle::caption);
}
const QString& queueAllText() {
    static const QString text = QStringLiteral("Queue all");
    return text;
}
const QString& itemsCaptionText() {
    static const QString text = QStringLiteral("Matched items to review");
    return text;
}
QString actionText(const CleanupRule& rule) {
    return QStringLiteral("Recommended action: ") + qtText(rule.recommendedAction());
}

} // namespace

RecommendationRowLayout RecommendationRowLayout::of(const QRect& row,
                                                    const CleanupRecommendation& recommendation) {
    RecommendationRowLayout layout;
    const int left = row.left() + horizontalPadding;
    const int right = row.right() - horizontalPadding;
    const int top = row.top() + verticalPadding;
    const QString size = qtText(formatByteCount(CleanupModel::reclaimable(recommendation)));
    const QString subtitle = qtText(CleanupModel::recommendationSubtitle(recommendation));
    const int queueAllWidth = queueAllIcon + 4 + rowpainting::textWidth(caption(), queueAllText());
    const int trailingWidth = std::max({rowpainting::textWidth(headline(), size),
                                        rowpainting::textWidth(caption(), subtitle), queueAllWidth});
    const int trailingLeft = right - trailingWidth + 1;
    const int headlineHeight = rowpainting::lineHeight(headline());
    const int captionHeight = rowpainting::lineHeight(caption());

    layout.size = QRect{trailingLeft, top, trailingWidth, headlineHeight};
    layout.subtitle =
        QRect{trailingLeft, layout.size.bottom() + 1 + textSpacing, trailingWidth, captionHeight};
    layout.queueAll = QRect{right - queueAllWidth + 1, layout.subtitle.bottom() + 1 + textSpacing,
                            queueAllWidth, std::max(captionHeight, queueAllIcon)};

    layout.icon = QRect{left, top, candidateline::iconSize, candidateline::iconSize};
    const int textLeft = left + candidateline::iconSize + candidateline::spacing;
    const int textWidth = std::max(trailingLeft - candidateline::spacing - textLeft, 1);
    layout.title = QRect{textLeft, top, textWidth, headlineHeight};
    const QString explanation = qtText(recommendation.rule().explanation);
    layout.explanation = QRect{textLeft, layout.title.bottom() + 1 + textSpacing, textWidth,
                               rowpainting::wrappedHeight(explanation, caption(), textWidth, 2)};
    layout.action =
        QRect{textLeft, layout.explanation.bottom() + 1 + textSpacing, textWidth,
              rowpainting::wrappedHeight(actionText(recommendation.rule()), caption(), textWidth, 2)};

    int y = std::max(layout.action.bottom(), layout.queueAll.bottom()) + 1 + sectionSpacing;
    layout.itemsCaption = QRect{left, y, right - left + 1, captionHeight};
    y += captionHeight;
    const std::size_t shown = std::min(recommendation.candidates().size(), CleanupModel::shownCandidates);
    for (std::size_t i = 0; i < shown; ++i) {
        y += candidateSpacing;
        const auto line =
            candidateline::layOut(left, right, y, formatByteCount(recommendation.candidates()[i].size));
        layout.candidates.push_back({line.icon, line.name, line.path, line.size, line.button});
        y += std::max(candidateline::height(), candidateline::buttonSize);
    }
    layout.height = y + verticalPadding - row.top();
    return layout;
}

RecommendationRowDelegate::RecommendationRowDelegate(const RecommendationListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model) {}

void RecommendationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const CleanupRecommendation& recommendation = model_.recommendation(index.row());
    const CleanupRule& rule = recommendation.rule();
    const auto layout = RecommendationRowLayout::of(option.rect, recommendation);
    const QColor risk = CleanupTones::color(CleanupModel::riskTone(rule.riskLevel));
    const QColor text{Qt::white};

    if (index.row() > 0) {
        painter->fillRect(QRect{option.rect.left(), option.rect.top(), option.rect.width(), 1},
                          WorkspaceStyle::border());
    }
    rowpainting::paintSymbol(*painter, layout.icon, CleanupModel::iconName(rule.id), risk);
    rowpainting::paintLine(*painter, layout.title, qtText(rule.title), headline(), text,
                           Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
    rowpainting::paintWrapped(*painter, layout.explanation, qtText(rule.explanation), caption(),
                              WorkspaceStyle::muted(), 2);
    rowpainting::paintWrapped(*painter, layout.action, actionText(rule), caption(), risk, 2);
    rowpainting::paintLine(*painter, layout.size,
                           qtText(formatByteCount(CleanupModel::reclaimable(recommendation))), headline(),
                           text, Qt::AlignRight | Qt::AlignVCenter);
    rowpainting::paintLine(*painter, layout.subtitle,
                           qtText(CleanupModel::recommendationSubtitle(recommendation)), caption(), risk,
                           Qt::AlignRight | Qt::AlignVCenter);
    const QRect queueIcon{layout.queueAll.left(), layout.queueAll.center().y() - queueAllIcon / 2,
                          queueAllIcon, queueAllIcon};
    rowpainting::paintSymbol(*painter, queueIcon, "plus.circle", WorkspaceStyle::blue());
    rowpainting::paintLine(*painter, layout.queueAll.adjusted(queueAllIcon + 4, 0, 0, 0), queueAllText(),
                           caption(), WorkspaceStyle::blue(), Qt::AlignLeft | Qt::AlignVCenter,
                           Qt::ElideNone);

    rowpainting::paintLine(*painter, layout.itemsCaption, itemsCaptionText(), caption(),
                           WorkspaceStyle::muted().darker(140));
    for (std::size_t i = 0; i < layout.candidates.size(); ++i) {
        const auto& candidate = recommendation.candidates()[i];
        const auto& at = layout.candidates[i];
        candidateline::paint(*painter, {at.icon, at.name, at.path, at.size, at.add}, candidate.kind,
                             candidate.category, candidate.name, candidate.path,
                             formatByteCount(candidate.size), "plus.circle");
    }
}

QSize RecommendationRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const int width = rowpainting::rowWidth(option);
    return {width,
            RecommendationRowLayout::of(QRect{0, 0, width, 0}, model_.recommendation(index.row())).height};
}

bool RecommendationRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (const auto click = rowpainting::leftClick(event)) {
        const CleanupRecommendation& recommendation = model_.recommendation(index.row());
        const auto layout = RecommendationRowLayout::of(option.rect, recommendation);
        if (layout.queueAll.contains(*click)) {
            emit queueAllRequested(index.row());
            return true;
        }
        for (std::size_t i = 0; i < layout.candidates.size(); ++i) {
            if (layout.candidates[i].add.contains(*click)) {
                emit queueCandidateRequested(index.row(), static_cast<int>(i));
                return true;
            }
            if (layout.candidates[i].nameButton().contains(*click)) {
                emit revealRequested(qtText(recommendation.candidates()[i].path));
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RecommendationRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                          const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto layout = RecommendationRowLayout::of(option.rect, model_.recommendation(index.row()));
    for (const auto& candidate : layout.candidates) {
        if (candidate.add.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Add to deletion queue"), view,
                               candidate.add);
            return true;
        }
        if (candidate.nameButton().contains(event->pos())) {
            QToolTip::showText(event->globalPos(), qtText(LinuxWording::onLinux("Reveal in Finder")), view,
                               candidate.nameButton());
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace sorvane
