#include <cstdio>
#include <sorvane/app/DesktopNotifier.h>
#include <sorvane/core/DisplayText.h>

namespace sorvane {

void DesktopNotifier::notify(const std::string& title, const std::string& body) {
    if (!notifier_.permissionGranted() && !reported_.exchange(true)) {
        std::fprintf(stderr, "sorvane: no desktop notification service answered; notifications are not "
                             "shown.\n");
    }
    notifier_.notify(text::visibleName(title), text::visibleName(body)); // names in them stay legible
}

} // namespace sorvane
