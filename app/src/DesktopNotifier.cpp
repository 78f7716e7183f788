/*
 * Passes notifications on to the wrapped notifier, and prints one notice, on the first call that
 * finds permission missing.
 */
#include <cstdio>
#include <sorvane/app/DesktopNotifier.h>

namespace sorvane {

void DesktopNotifier::notify(const std::string& title, const std::string& body) {
    if (!notifier_.permissionGranted() && !reported_.exchange(true)) {
        std::fprintf(stderr, "sorvane: no desktop notification service answered; notifications are not "
                             "shown.\n");
    }
    notifier_.notify(title, body);
}

} // namespace sorvane
