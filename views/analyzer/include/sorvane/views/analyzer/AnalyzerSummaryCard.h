#pragma once
// The card above the Analyzer's chart row: how large the scanned target is and what share of its disk
// it takes, a bar of the items that stand out, and the largest item with a link to inspect it. Built
// once; each new set of figures only changes its texts and values.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace sorvane {

class RoundedFill;
class StorageSegments;
class WorkspaceLegend;

class AnalyzerSummaryCard final : public QWidget {
    Q_OBJECT

public:
    explicit AnalyzerSummaryCard(QWidget* parent = nullptr);

    // `title` is the size column's heading (the filter's, the home folder's or the root's name).
    void setContent(const QString& title, std::uint64_t total, const AnalyzerScreenModel::Summary& figures);

Q_SIGNALS:
    void inspectRequested(const QString& id);

private:
    // The legends are made again only when the highlighted items change, not their sizes.
    void setLegends(const AnalyzerScreenModel::Summary& figures);

    QLabel* title_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* diskShare_ = nullptr;
    StorageSegments* bar_ = nullptr;
    QHBoxLayout* legendRow_ = nullptr;
    std::vector<WorkspaceLegend*> highlightLegends_;
    std::vector<std::pair<std::string, AnalyzerItem::Kind>> highlightKeys_; // what they were made for
    WorkspaceLegend* restLegend_ = nullptr;
    RoundedFill* largestBox_ = nullptr;
    QLabel* largestText_ = nullptr;
    QPushButton* inspectLink_ = nullptr;
    QString largestID_;
};

} // namespace sorvane
