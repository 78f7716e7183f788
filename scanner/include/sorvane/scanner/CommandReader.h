#pragma once
// Cuts what arrives on standard input into lines and recognises the two commands. Anything else, and
// the end of input, changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::scanner {

enum class Command { pause, resume };

class CommandReader {
public:
    // The commands completed by `bytes`, in order.
    [[nodiscard]] std::vector<Command> feed(std::string_view bytes);

private:
    [[nodiscard]] static std::optional<Command> parse(std::string_view line);

    std::string pending_;
};

} // namespace sorvane::scanner
