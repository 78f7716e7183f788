#include <sorvane/scanner/CommandReader.h>

namespace sorvane::scanner {

std::vector<Command> CommandReader::feed(std::string_view bytes) {
    std::vector<Command> commands;
    pending_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        if (const auto command = parse(std::string_view{pending_}.substr(start, end - start))) {
            commands.push_back(*command);
        }
        start = end + 1;
    }
    pending_.erase(0, start);
    // A line longer than any command is noise; keep no more of it than could still matter.
    if (pending_.size() > 64) {
        pending_.erase(0, pending_.size() - 64);
    }
    return commands;
}

std::optional<Command> CommandReader::parse(std::string_view line) {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    if (line == "pause") {
        return Command::pause;
    }
    if (line == "resume") {
        return Command::resume;
    }
    return std::nullopt;
}

} // namespace sorvane::scanner
