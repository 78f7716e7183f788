#pragma once
// What `sorvane` answers on its command line: --help and --version print and end the process before
// any window or display connection exists; an option that is neither ours nor Qt's is refused.

#include <QStringList>
#include <optional>

namespace sorvane::CommandLine {

// Names the application, its version and its desktop entry for everything that reads them (the
// window's title, the Support popover, the notifications, --version). Call first.
void nameApplication();

// Call before the QApplication exists: prints the help or the version when asked and returns the exit
// status, else nullopt (Qt's own options, such as -platform, are left for the QApplication).
[[nodiscard]] std::optional<int> answerBeforeWindow(int argc, char** argv);

// Call with QApplication::arguments(), from which Qt has taken its own options: reports an unknown
// option on standard error and returns the exit status, else nullopt.
[[nodiscard]] std::optional<int> refuseUnknown(const QStringList& arguments);

} // namespace sorvane::CommandLine
