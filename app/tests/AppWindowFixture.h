#pragma once
// The main window's widgets over a real store built from the store's fakes.

#include <QAction>
#include <QCoreApplication>
#include <StoreTestSupport.h>
#include <sorvane/services/AppSettings.h>

namespace sorvane::testsupport {

class AppWindowFixture : public StoreFixture {
protected:
    // The window's tests start past the onboarding guide, as every launch after the first.
    AppWindowFixture() { AppSettings::shared().setHasCompletedOnboarding(true); }

    // Starts a scan that holds until `scanner->release()`, and waits until it runs.
    void startHeldScan(AppSection section = AppSection::analyzer) {
        std::filesystem::create_directories(folder / "target");
        scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir((folder / "target").string(), {}))});
        store->startScan((folder / "target").string(), section);
        ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
        ASSERT_EQ(store->state(), ScanStore::State::scanning());
    }
    // Lets deferred deletions run, so that a replaced screen is really gone.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        spinFor(std::chrono::milliseconds{20});
    }
};

} // namespace sorvane::testsupport
