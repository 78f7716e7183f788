#include <sorvane/app/PlaceholderScreen.h>
#include <sorvane/app/SectionScreens.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SectionPresentation.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/JunkView.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>
#include <sorvane/views/overview/SmartScanView.h>

namespace sorvane::SectionScreens {

bool showsAnalyzerWorkspace(AppSection section) {
    return section == AppSection::trash || section == AppSection::downloads;
}

QWidget* make(AppSection section, ScanStore& store) {
    QWidget* screen = nullptr;
    if (section == AppSection::home) {
        screen = new DashboardView(store);
    } else if (section == AppSection::smartScan) {
        screen = new SmartScanView(store);
    } else if (section == AppSection::oldLarge) {
        screen = new OldLargeView(store);
    } else if (section == AppSection::junk) {
        screen = new JunkView(store);
    } else if (section == AppSection::analyzer) {
        screen = new AnalyzerView(store, [](ScanStore&) { return new QWidget; });
    } else if (section == AppSection::duplicates) {
        screen = new DuplicatesView(store);
    } else {
        screen = new PlaceholderScreen(qtText(SectionPresentation::title(section)));
    }
    screen->setObjectName(QStringLiteral("screen.") + qtText(rawValue(section)));
    return screen;
}

} // namespace sorvane::SectionScreens
