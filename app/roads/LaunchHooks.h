#pragma once
// Ways to run the real application unattended, chosen by environment variables. Each first walks the
// onboarding guide when it shows, as a user would (the screenshots save its pages):
// - SORVANE_SELF_TEST_FOLDER=<folder>: scan the folder through the real helper, visit every section
//   through the Go menu's commands, then quit; the status is 0 only when the scan finished and Qt
//   printed no warning (CI runs this under Xvfb).
// - SORVANE_SCREENSHOTS=<folder>: save a PNG of the window in every section, idle, and of the Settings
//   window, then (with SORVANE_SCREENSHOTS_SCAN=<folder to scan>) paused while scanning, finished and
//   failed, then quit.
// - SORVANE_REPORT_FIRST_FRAME=1: print "first-frame-ns <wall-clock nanoseconds>" once the main window
//   has painted its first frame, then quit (the start-up benchmark).

namespace sorvane {

class MainWindow;
class ScanStore;

namespace LaunchHooks {

// Call before the QApplication exists, so that no early warning is missed.
void installWarningCounter();
// Starts whichever hook the environment asks for; call once the window is shown.
void start(MainWindow& window, ScanStore& store);

} // namespace LaunchHooks
} // namespace sorvane
