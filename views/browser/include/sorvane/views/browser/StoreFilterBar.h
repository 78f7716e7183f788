#pragma once
// The filter bar on its own, bound to the store's filter, with the match count of the store's result
// under that filter. It filters through its own deriver, so a large result is filtered on a worker
// and the count follows when it is ready. The Analyzer's search popover shows it.

#include <QWidget>

namespace sorvane {

class ResultsDeriver;
class ScanStore;
class SearchFilterBar;

class StoreFilterBar final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit StoreFilterBar(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] SearchFilterBar& bar() const noexcept { return *bar_; }

private:
    void showMatches();

    ScanStore& store_;
    SearchFilterBar* bar_;
    ResultsDeriver* deriver_;
};

} // namespace sorvane
