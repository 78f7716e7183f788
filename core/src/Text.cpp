/*
 * Compares, hashes, trims, splits and lower-cases UTF-8 text with ICU, taking shortcuts for pure
 * ASCII where the answer needs no Unicode data. Canonical equality, hash and order all rest on the
 * composed form (NFC), so they agree with one another. The Finder-like order is separate: it
 * depends on the locale and treats some different texts as equal. When an ICU operation reports an
 * error, most functions fall back to the bytes as given, but missing normalisation data throws.
 */
#include <sorvane/core/Text.h>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace sorvane::text {
namespace {

// ICU owns this shared instance, so it is handed out by reference and must not be deleted.
const icu::Normalizer2& nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        throw std::runtime_error("Unicode normalisation data is not available.");
    }
    return *normalizer;
}

// Borrows the bytes, so the text must outlive the piece. ICU takes lengths as int32_t, which
// bounds the text to less than 2 GiB.
icu::StringPiece piece(std::string_view text) {
    return {text.data(), static_cast<int32_t>(text.size())};
}

bool isAsciiWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The collator of the current locale, one per thread: ICU collators are not shared across threads.
icu::Collator& standardCollator() {
    // Built on a thread's first comparison and kept, so a later change of the default locale does
    // not reach that thread.
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        // The POSIX locale's collation orders by code point; the Finder's order wants the root one there.
        const icu::Locale& current = icu::Locale::getDefault();
        const bool posix =
            std::string_view{current.getVariant()} == "POSIX" || current.getLanguage()[0] == '\0';
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made{
            icu::Collator::createInstance(posix ? icu::Locale::getRoot() : current, status)};
        if (U_FAILURE(status) || !made) {
            // ICU calls do nothing when handed a failed status, so it is cleared before the second
            // attempt.
            status = U_ZERO_ERROR;
            made.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (made) {
            // Secondary strength ignores case but not accents, so "A" and "a" compare as 0; a
            // caller that needs a strict order must break such ties itself. Numeric collation puts
            // "file2" before "file10".
            made->setStrength(icu::Collator::SECONDARY);
            made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
        return made;
    }();
    return *collator;
}

} // namespace

std::string canonicalComposition(std::string_view text) {
    if (isAscii(text)) {
        return std::string{text};
    }
    const icu::Normalizer2& normalizer = nfc();
    UErrorCode status = U_ZERO_ERROR;
    // Text already composed is only copied. A failed check falls through to the full
    // normalisation, with the status cleared first.
    if (normalizer.isNormalizedUTF8(piece(text), status) && U_SUCCESS(status)) {
        return std::string{text};
    }
    std::string out;
    icu::StringByteSink<std::string> sink{&out, static_cast<int32_t>(text.size())};
    status = U_ZERO_ERROR;
    normalizer.normalizeUTF8(0, piece(text), sink, nullptr, status);
    if (U_FAILURE(status)) {
        return std::string{text};
    }
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // ASCII is its own composed form, so differing bytes settle it. Both sides must be ASCII: the
    // Kelvin sign U+212A composes to a plain "K" and equals it.
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return canonicalComposition(a) == canonicalComposition(b);
}

std::size_t canonicalHash(std::string_view text) {
    if (isAscii(text)) {
        return std::hash<std::string_view>{}(text);
    }
    // The standard gives a string and a view of the same characters the same hash, so this agrees
    // with the ASCII branch when the composed form turns out to be ASCII.
    return std::hash<std::string>{}(canonicalComposition(text));
}

std::string lowercased(std::string_view text) {
    std::string out;
    appendLowercased(text, out);
    return out;
}

// Returns a view into `text`, which must outlive it. Whitespace is moved past from the front, then
// from the back; text of nothing but whitespace gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto start = static_cast<int32_t>(0);
    auto end = static_cast<int32_t>(text.size());
    while (start < end) {
        if (bytes[start] < 0x80) {
            if (!isAsciiWhitespace(static_cast<char>(bytes[start]))) {
                break;
            }
            ++start;
            continue;
        }
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        // `U8_NEXT` gives a negative value for ill-formed bytes; they are not whitespace, so
        // trimming stops there and keeps them.
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        start = next;
    }
    while (end > start) {
        if (bytes[end - 1] < 0x80) {
            if (!isAsciiWhitespace(static_cast<char>(bytes[end - 1]))) {
                break;
            }
            --end;
            continue;
        }
        int32_t previous = end - 1;
        // Steps back over continuation bytes to the lead byte, four bytes at most. For U+3000,
        // stored as E3 80 80, it passes both 80s and stops at E3.
        while (previous > start && end - previous < 4 && (bytes[previous] & 0xC0U) == 0x80U) {
            --previous;
        }
        int32_t next = previous;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        // The decoded character must finish exactly at `end`; otherwise the last bytes are stray
        // ones, not part of it.
        if (c < 0 || next != end || !u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

int localizedStandardCompare(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = standardCollator().compareUTF8(piece(a), piece(b), status);
    if (U_FAILURE(status)) {
        return a.compare(b);
    }
    return order == UCOL_LESS ? -1 : (order == UCOL_GREATER ? 1 : 0);
}

std::size_t characterCount(std::string_view text) {
    if (isAscii(text)) {
        // CR LF is the one ASCII pair that forms a single character.
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] == '\r' && text[i] == '\n') {
                // "a\r\nb" has four bytes and counts as three characters.
                --count;
            }
        }
        return count;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters{
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)};
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(piece(text));
    if (U_FAILURE(status) || !characters) {
        return static_cast<std::size_t>(unicode.countChar32());
    }
    characters->setText(unicode);
    std::size_t count = 0;
    // The iterator starts at boundary 0 and `next` gives the end of each character in turn, so the
    // boundaries counted equal the characters.
    for (int32_t boundary = characters->next(); boundary != icu::BreakIterator::DONE;
         boundary = characters->next()) {
        ++count;
    }
    return count;
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    if (isAscii(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            out.push_back(text.substr(i, crlf ? 2 : 1));
            // Together with the loop's own step this passes the LF already taken with its CR.
            i += crlf ? 1 : 0;
        }
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    // UTF-8 text gives boundaries as byte offsets, so no UTF-16 copy and no offset mapping is needed.
    const std::unique_ptr<UText, decltype(&utext_close)> utf8{
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close};
    std::unique_ptr<icu::BreakIterator> breaks{
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status)};
    if (U_SUCCESS(status) && breaks) {
        breaks->setText(utf8.get(), status);
    }
    if (U_FAILURE(status) || !breaks) {
        // Without boundaries the text stays one piece, so the pieces joined together still give
        // the whole text.
        out.push_back(text);
        return out;
    }
    std::size_t start = 0;
    for (int32_t boundary = breaks->next(); boundary != icu::BreakIterator::DONE; boundary = breaks->next()) {
        const auto end = std::min(static_cast<std::size_t>(boundary), text.size());
        if (end > start) {
            out.push_back(text.substr(start, end - start));
            start = end;
        }
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
    return out;
}

// Appends after what `out` already holds, which stays untouched on every path.
void appendLowercased(std::string_view text, std::string& out) {
    // Eight bytes at a time, checking for non-ASCII and lower-casing in the same pass: this runs on
    // every node of large trees. ASCII bytes never carry into their neighbours in these sums.
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t highBits = 0x80 * ones;
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* written = out.data() + start;
    std::size_t index = 0;
    bool ascii = true;
    for (; ascii && index + 8 <= text.size(); index += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + index, 8);
        // A word with a non-ASCII byte is still written below, but that output is thrown away, so
        // wrong bytes there do no harm.
        ascii = (word & highBits) == 0;
        const std::uint64_t fromA = word + (0x80 - 'A') * ones;     // high bit where the byte is >= 'A'
        const std::uint64_t pastZ = word + (0x80 - 'Z' - 1) * ones; // high bit where the byte is > 'Z'
        // 'G' is 0x47: adding 0x3F gives 0x86, high bit set; adding 0x25 gives 0x6C, high bit
        // clear. The case bit is therefore set and 0x67, 'g', results. '[' is 0x5B and sets both
        // high bits, so it stays.
        word |= (fromA & ~pastZ & highBits) >> 2;                   // 0x80 >> 2 is the case bit 0x20
        std::memcpy(written + index, &word, 8);
    }
    for (; ascii && index < text.size(); ++index) {
        const char c = text[index];
        ascii = static_cast<unsigned char>(c) < 0x80;
        written[index] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (ascii) {
        return;
    }
    // The whole text is done again, not just the rest, because lower-casing can depend on
    // neighbours: a capital sigma becomes a different letter at the end of a word. The empty
    // locale keeps language-specific rules, such as the Turkish i, out.
    out.resize(start);
    icu::StringByteSink<std::string> sink{&out, static_cast<int32_t>(text.size())};
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, piece(text), sink, nullptr, status);
    if (U_FAILURE(status)) {
        // Drops whatever ICU wrote before failing, then appends the text unchanged.
        out.resize(start);
        out += text;
    }
}

int canonicalCompare(std::string_view a, std::string_view b) {
    // Byte order of UTF-8 is scalar order, so comparing the composed forms' bytes is enough.
    const int order =
        isAscii(a) && isAscii(b) ? a.compare(b) : canonicalComposition(a).compare(canonicalComposition(b));
    // Reduced to -1, 0 or 1, since `compare` promises only a sign.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace sorvane::text
