#pragma once
// The card above the duplicate sets: the bytes and copies beyond one of each set, the picker of the
// rule that chooses every set's keeper, and a pointer to the Junk section when the caches hold more.

#include <QWidget>
#include <map>
#include <sorvane/services/DuplicateSelectionPolicy.h>

class QButtonGroup;
class QLabel;
class QToolButton;

namespace sorvane {

class ScanStore;

class DuplicateSummaryCard final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit DuplicateSummaryCard(ScanStore& store, QWidget* parent = nullptr);
    // Redraws the figures, the picker and the junk card from the store.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshPolicy();

    ScanStore& store_;
    QLabel* extraBytes_;
    QLabel* extraCopies_;
    QLabel* explanation_;
    std::map<DuplicateSelectionPolicy, QToolButton*> segments_;
    QWidget* junkCard_;
    QLabel* junkText_;
};

} // namespace sorvane
