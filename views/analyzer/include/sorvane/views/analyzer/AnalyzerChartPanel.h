#pragma once
// The Analyzer's "Largest items" panel: its header with the browse link, then the items as a map,
// rings or a list, and chips for a few further items. Every choice is reported; the selection and the
// mode live in the screen, which builds the panel anew when they change.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/views/analyzer/AnalyzerItem.h>
#include <sorvane/views/analyzer/AnalyzerMode.h>
#include <string>
#include <vector>

class QGridLayout;

namespace sorvane {

class AnalyzerChartPanel final : public QWidget {
    Q_OBJECT

public:
    AnalyzerChartPanel(const std::vector<AnalyzerItem>& items, std::uint64_t total, AnalyzerMode mode,
                       const std::optional<std::string>& selectedID, QWidget* parent = nullptr);

Q_SIGNALS:
    void itemSelected(const QString& id);
    void browseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QWidget* list(const std::vector<AnalyzerItem>& items,
                                const std::optional<std::string>& selectedID);
    [[nodiscard]] QWidget* chip(const AnalyzerItem& item);
    // Adaptive columns of 180 to 250 points.
    void arrangeChips();

    QGridLayout* chipGrid_ = nullptr;
    std::vector<QWidget*> chips_;
    int chipColumns_ = 0;
};

} // namespace sorvane
