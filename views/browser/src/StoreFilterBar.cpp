#include <QVBoxLayout>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/ResultsDeriver.h>
#include <sorvane/views/browser/SearchFilterBar.h>
#include <sorvane/views/browser/StoreFilterBar.h>

namespace sorvane {

StoreFilterBar::StoreFilterBar(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , bar_(new SearchFilterBar(store))
    , deriver_(new ResultsDeriver(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar_);
    const auto refilter = [this] { deriver_->setSource(store_.result(), store_.filter()); };
    connect(&store_, &ScanStore::resultChanged, this, refilter);
    connect(&store_, &ScanStore::filterChanged, this, refilter);
    connect(deriver_, &ResultsDeriver::derivationChanged, this, &StoreFilterBar::showMatches);
    connect(deriver_, &ResultsDeriver::filteringChanged, this,
            [this] { bar_->setBusy(deriver_->isFiltering()); });
    refilter();
    showMatches();
}

void StoreFilterBar::showMatches() {
    const auto& derivation = deriver_->current();
    if (derivation) {
        bar_->setMatches(derivation->filtered->matchCount, derivation->filtered->isFiltered);
    } else {
        bar_->setMatches(0, false);
    }
}

} // namespace sorvane
