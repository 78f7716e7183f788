#include <sorvane/core/LogFiles.h>

#include <algorithm>
#include <optional>

namespace sorvane::logfiles {
namespace {

char asciiLowercased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(),
                                                     [](char a, char b) { return asciiLowercased(a) == b; });
}

bool endsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix) {
    return text.size() >= lowerSuffix.size() &&
           equalsIgnoringCase(text.substr(text.size() - lowerSuffix.size()), lowerSuffix);
}

} // namespace

bool isLogFileName(std::string_view name) {
    // Asked of every file the cleanup engine meets: most names end in no letter a log name can end in.
    if (name.empty() || (asciiLowercased(name.back()) != 'g' && asciiLowercased(name.back()) != 'z' &&
                         (name.back() < '0' || name.back() > '9'))) {
        return false;
    }
    // A name that is only the suffix (".log") is a hidden file without a stem, not a log.
    const auto hasStemBefore = [name](std::size_t suffixLength) { return name.size() > suffixLength; };
    if ((endsWithIgnoringCase(name, ".log") && hasStemBefore(4)) ||
        (endsWithIgnoringCase(name, ".log.gz") && hasStemBefore(7))) {
        return true;
    }
    // Rotated: ".log." and a number.
    const std::size_t digits = name.size() - std::min(name.size(), name.find_last_not_of("0123456789") + 1);
    if (digits == 0 || digits == name.size()) {
        return false;
    }
    const std::string_view rest = name.substr(0, name.size() - digits);
    return endsWithIgnoringCase(rest, ".log.") && hasStemBefore(5 + digits);
}

bool isLogFolderName(std::string_view name) {
    return equalsIgnoringCase(name, "log") || equalsIgnoringCase(name, "logs");
}

namespace {

bool isNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The name without the suffix, or nothing when it does not end in it.
std::optional<std::string_view> stemBefore(std::string_view name, std::string_view suffix) {
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    return name.substr(0, name.size() - suffix.size());
}

} // namespace

void DatabaseJournals::noteEntry(std::string_view name) {
    if (name == "CURRENT") {
        hasCurrent_ = true;
    } else if (name.starts_with("MANIFEST-")) {
        hasManifest_ = true;
    } else if (const auto stem = stemBefore(name, ".index"); stem && isNumber(*stem)) {
        indexStems_.emplace_back(*stem);
    }
}

bool DatabaseJournals::isJournal(std::string_view logName) const {
    if (!endsWithIgnoringCase(logName, ".log") || logName.size() == 4) {
        return false;
    }
    if (hasCurrent_ && hasManifest_) {
        return true;
    }
    const std::string_view stem = logName.substr(0, logName.size() - 4);
    return isNumber(stem) && (entriesUnknown_ || std::ranges::find(indexStems_, stem) != indexStems_.end());
}

} // namespace sorvane::logfiles
