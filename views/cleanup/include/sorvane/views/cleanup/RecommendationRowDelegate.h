#pragma once
// Draws one cleanup recommendation (the rule's symbol, title, explanation and advice, its size,
// subtitle and "Queue all", then its first candidates) and turns clicks on its buttons into signals.
// Geometry comes from one layout, shared by painting, hit tests and tooltips.

#include <QStyledItemDelegate>
#include <sorvane/core/CleanupRecommendation.h>
#include <vector>

namespace sorvane {

class RecommendationListModel;

struct RecommendationRowLayout {
    QRect icon;
    QRect title;
    QRect explanation;
    QRect action;
    QRect size;
    QRect subtitle;
    QRect queueAll;
    QRect itemsCaption;
    struct Candidate {
        QRect icon;
        QRect name;
        QRect path;
        QRect size;
        QRect add;
        [[nodiscard]] QRect nameButton() const { return icon.united(name).united(path); }
    };
    std::vector<Candidate> candidates; // the shown ones, at most five
    int height = 0;

    [[nodiscard]] static RecommendationRowLayout of(const QRect& row,
                                                    const CleanupRecommendation& recommendation);
};

class RecommendationRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Non-owning: the model belongs to the same view.
    explicit RecommendationRowDelegate(const RecommendationListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void queueAllRequested(int row);
    void queueCandidateRequested(int row, int candidate);
    void revealRequested(const QString& path);

private:
    const RecommendationListModel& model_;
};

} // namespace sorvane
