#include <QHBoxLayout>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/NavigationRailView.h>
#include <sorvane/app/SectionScreens.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

ContentView::ContentView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , row_(new QHBoxLayout(this))
    , rail_(new NavigationRailView(store)) {
    setObjectName(QStringLiteral("contentView"));
    WorkspaceStyle::fillBackground(*this, WorkspaceStyle::background());
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addWidget(rail_);
    connect(&store_, &ScanStore::sectionChanged, this, &ContentView::showSection);
    showSection();
}

void ContentView::showSection() {
    const AppSection section = store_.section();
    if (shown_ == section) {
        return;
    }
    const bool keepsWorkspace = shown_ && SectionScreens::showsAnalyzerWorkspace(*shown_) &&
                                SectionScreens::showsAnalyzerWorkspace(section);
    shown_ = section;
    if (keepsWorkspace && screen_) {
        return;
    }
    if (screen_) {
        // Later, not now: the switch may come from a control of the old screen, still on the stack.
        row_->removeWidget(screen_);
        screen_->hide();
        screen_->deleteLater();
    }
    screen_ = SectionScreens::make(section, store_);
    row_->addWidget(screen_, 1);
    // Now rather than from the event loop, so that the new screen is never a frame late.
    screen_->show();
}

} // namespace sorvane
