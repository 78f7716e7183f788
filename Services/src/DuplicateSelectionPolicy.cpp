#include <sorvane/core/Text.h>
#include <sorvane/services/DuplicateSelectionPolicy.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace sorvane {
namespace {

// A hyphen, space or underscore and digits, digits in parentheses, or " copy", right before the final
// extension: "report-2.pdf", "report (1).pdf", "report copy.pdf", "IMG_0042.jpg".
constexpr char16_t copySuffixPattern[] = u"(?i)([- _]\\d+|\\(\\d+\\)| copy)\\.[^.]+$";

const icu::RegexPattern& copySuffix() {
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        std::unique_ptr<icu::RegexPattern> compiled{
            icu::RegexPattern::compile(icu::UnicodeString{copySuffixPattern}, 0, parseError, status)};
        if (U_FAILURE(status) || !compiled) {
            throw std::runtime_error("The copy-suffix pattern does not compile.");
        }
        return compiled;
    }();
    return *pattern;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The pattern's meaning for an ASCII name, without the regular-expression engine (a policy tests
// every file of a result): the text before the last dot, which must have something after it, ends in
// a separator and digits, digits in parentheses, or " copy" in any case. ASCII needs no Unicode
// digits or case folding, and `[^.]+$` takes a final line break too, so the last dot is the one.
bool asciiCopySuffix(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return false;
    }
    const std::string_view stem = name.substr(0, dot);
    constexpr std::string_view copyWord = " copy";
    if (stem.size() >= copyWord.size() &&
        std::ranges::equal(stem.substr(stem.size() - copyWord.size()), copyWord,
                           [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; })) {
        return true;
    }
    const bool parenthesised = stem.ends_with(')');
    const std::size_t digitsEnd = stem.size() - (parenthesised ? 1 : 0);
    std::size_t digitsStart = digitsEnd;
    while (digitsStart > 0 && isDigit(stem[digitsStart - 1])) {
        --digitsStart;
    }
    if (digitsStart == digitsEnd || digitsStart == 0) {
        return false;
    }
    const char before = stem[digitsStart - 1];
    return parenthesised ? before == '(' : before == '-' || before == ' ' || before == '_';
}

} // namespace

bool hasCopySuffix(std::string_view name) {
    if (text::isAscii(name)) {
        return asciiCopySuffix(name);
    }
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece{name.data(), static_cast<int32_t>(name.size())});
    UErrorCode status = U_ZERO_ERROR;
    // A matcher per call: matchers are not shared across threads, and each refers to its input.
    const std::unique_ptr<icu::RegexMatcher> matcher{copySuffix().matcher(input, status)};
    if (U_FAILURE(status) || !matcher) {
        return false;
    }
    const bool found = matcher->find(status) != 0;
    return U_SUCCESS(status) && found;
}

std::optional<std::size_t> keeperIndex(DuplicateSelectionPolicy policy,
                                       const std::vector<DuplicateFile>& files) {
    if (files.empty()) {
        return std::nullopt;
    }
    // What the order reads of each file, worked out once per file rather than once per comparison.
    struct Traits {
        bool suffixed = false;
        std::size_t length = 0; // in characters
    };
    std::vector<Traits> traits(files.size());
    for (std::size_t index = 0; index < files.size(); ++index) {
        traits[index].suffixed =
            policy == DuplicateSelectionPolicy::bestName && hasCopySuffix(files[index].name());
        const std::string& path = files[index].path;
        // In ASCII every byte is a character but for CR LF; paths are nearly always ASCII.
        traits[index].length = path.find('\r') == std::string::npos && text::isAscii(path)
                                   ? path.size()
                                   : text::characterCount(path);
    }
    const auto comesFirst = [&](std::size_t a, std::size_t b) {
        const DuplicateFile& fileA = files[a];
        const DuplicateFile& fileB = files[b];
        switch (policy) {
        case DuplicateSelectionPolicy::bestName:
            if (traits[a].suffixed != traits[b].suffixed) {
                return !traits[a].suffixed;
            }
            break;
        case DuplicateSelectionPolicy::oldest:
            if (fileA.createdAt != fileB.createdAt) {
                return fileA.createdAt < fileB.createdAt;
            }
            break;
        case DuplicateSelectionPolicy::newest:
            if (fileA.modifiedAt != fileB.modifiedAt) {
                return fileA.modifiedAt > fileB.modifiedAt;
            }
            break;
        case DuplicateSelectionPolicy::shortestPath:
            break;
        }
        // The tie-break of every policy: the shorter path, then the smaller one.
        if (traits[a].length != traits[b].length) {
            return traits[a].length < traits[b].length;
        }
        return text::canonicalCompare(fileA.path, fileB.path) < 0;
    };
    // The first of the minimal elements is what a stable sort would put first.
    std::size_t best = 0;
    for (std::size_t index = 1; index < files.size(); ++index) {
        if (comesFirst(index, best)) {
            best = index;
        }
    }
    return best;
}

} // namespace sorvane
