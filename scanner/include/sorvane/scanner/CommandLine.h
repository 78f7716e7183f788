#pragma once
// Reads the helper's command line and environment into ScanSettings. A malformed command line is a
// UsageError whose what() is the one-line reason printed before exiting with status 2.

#include <sorvane/scanner/ScanSettings.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace sorvane::scanner {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns the value of an environment variable, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

struct HelpRequest {};
struct VersionRequest {};

// The arguments after the program name; "--help" or "--version" answers before any missing argument
// is asked for. Throws UsageError.
[[nodiscard]] std::variant<ScanSettings, HelpRequest, VersionRequest>
parseCommandLine(std::span<const std::string_view> arguments, const EnvironmentLookup& environment,
                 std::size_t onlineProcessors);

[[nodiscard]] std::string usageText();

} // namespace sorvane::scanner
