#include <sorvane/app/PlaceholderScreen.h>
#include <sorvane/app/SectionScreens.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SectionPresentation.h>

namespace sorvane::SectionScreens {

bool showsAnalyzerWorkspace(AppSection section) {
    return section == AppSection::trash || section == AppSection::downloads;
}

QWidget* make(AppSection section, ScanStore&) {
    auto* screen = new PlaceholderScreen(qtText(SectionPresentation::title(section)));
    screen->setObjectName(QStringLiteral("screen.") + qtText(rawValue(section)));
    return screen;
}

} // namespace sorvane::SectionScreens
