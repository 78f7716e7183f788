#pragma once
// The card above the Analyzer's chart row: how large the scanned target is and what share of its disk
// it takes, a bar of the items that stand out, and the largest item with a link to inspect it.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>

namespace sorvane {

class AnalyzerSummaryCard final : public QWidget {
    Q_OBJECT

public:
    // `title` is the size column's heading (the filter's, the home folder's or the root's name).
    AnalyzerSummaryCard(const QString& title, std::uint64_t total,
                        const AnalyzerScreenModel::Summary& figures, QWidget* parent = nullptr);

Q_SIGNALS:
    void inspectRequested(const QString& id);
};

} // namespace sorvane
