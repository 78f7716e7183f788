#include <sorvane/app/AnalyzerWorkspace.h>
#include <sorvane/app/SectionScreens.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/browser/StoreFilterBar.h>
#include <sorvane/views/cleanup/CleanupReviewSheet.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/JunkView.h>
#include <sorvane/views/overview/SmartScanView.h>

namespace sorvane::SectionScreens {
namespace {

// The screens that fill the deletion queue present the review sheet when they ask for it, and hear
// when it is dismissed.
template <class Screen> Screen* presentingReview(Screen* screen, ScanStore& store) {
    QObject::connect(screen, &Screen::reviewRequested, screen, [screen, &store] {
        QObject::connect(CleanupReviewSheet::present(store, screen), &QDialog::finished, screen,
                         &Screen::reviewDismissed);
    });
    return screen;
}

QWidget* makeAnalyzer(ScanStore& store) {
    auto* analyzer = new AnalyzerView(store, [](ScanStore& shown) { return new ScanResultsView(shown); });
    analyzer->setFilterBarFactory([](ScanStore& shown) { return new StoreFilterBar(shown); });
    return analyzer;
}

QWidget* makeScreen(AppSection section, ScanStore& store) {
    switch (section) {
    case AppSection::home:
        return new DashboardView(store);
    case AppSection::smartScan:
        return new SmartScanView(store);
    case AppSection::analyzer:
        return makeAnalyzer(store);
    case AppSection::junk:
        return presentingReview(new JunkView(store), store);
    case AppSection::oldLarge:
        return presentingReview(new OldLargeView(store), store);
    case AppSection::duplicates:
        return new DuplicatesView(store);
    case AppSection::trash:
    case AppSection::downloads:
        return new AnalyzerWorkspace(store);
    }
    return new AnalyzerWorkspace(store);
}

} // namespace

bool showsAnalyzerWorkspace(AppSection section) {
    return section == AppSection::trash || section == AppSection::downloads;
}

QWidget* make(AppSection section, ScanStore& store) {
    QWidget* screen = makeScreen(section, store);
    if (!showsAnalyzerWorkspace(section)) {
        screen->setObjectName(QStringLiteral("screen.") + qtText(rawValue(section)));
    }
    return screen;
}

} // namespace sorvane::SectionScreens
