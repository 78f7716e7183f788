#pragma once
// The Analyzer's "Largest items" panel: its header with the browse link, then the items as a map,
// rings or a list, and chips for a few further items. Every choice is reported; the selection and the
// mode live in the screen, which hands the panel each new content. The panel's widgets are made once
// and kept, so a click is never handled by a widget that a redraw has replaced.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/views/analyzer/AnalyzerItem.h>
#include <sorvane/views/analyzer/AnalyzerMode.h>
#include <string>
#include <vector>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace sorvane {

class AnalyzerItemButton;
class AnalyzerMap;
class AnalyzerRings;
class EmptyStateView;

class AnalyzerChartPanel final : public QWidget {
    Q_OBJECT

public:
    explicit AnalyzerChartPanel(QWidget* parent = nullptr);

    void setContent(const std::vector<AnalyzerItem>& items, std::uint64_t total, AnalyzerMode mode,
                    const std::optional<std::string>& selectedID);

Q_SIGNALS:
    void itemSelected(const QString& id);
    void browseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ListRow {
        AnalyzerItemButton* button;
        QWidget* divider;
    };

    [[nodiscard]] QScrollArea* makeList();
    // Reports the button's item when it is clicked, whichever item it shows by then.
    AnalyzerItemButton* reportingChoice(AnalyzerItemButton* button);
    void setListItems(const std::vector<AnalyzerItem>& items, const std::optional<std::string>& selectedID);
    void setChipItems(const std::vector<AnalyzerItem>& chips);
    // Adaptive columns of 180 to 250 points.
    void arrangeChips();

    EmptyStateView* empty_ = nullptr;
    AnalyzerMap* map_ = nullptr;
    AnalyzerRings* rings_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* listStack_ = nullptr;
    std::vector<ListRow> rows_; // one per item shown; those past the items are hidden
    QWidget* chipArea_ = nullptr;
    QGridLayout* chipGrid_ = nullptr;
    std::vector<AnalyzerItemButton*> chips_; // the first `shownChips_` are in use, the rest hidden
    std::size_t shownChips_ = 0;
    int chipColumns_ = 0;
    std::size_t arrangedChips_ = 0;
};

} // namespace sorvane
