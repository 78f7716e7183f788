#include <sorvane/core/JsonCompactor.h>

#include <cstdint>
#include <cstring>

namespace sorvane {
namespace {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

std::uint64_t load(const char* bytes) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// High bit set in every byte of `word` equal to `byte` (exact for the lowest such byte).
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte) noexcept {
    const std::uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & highs;
}

bool isWhiteSpace(char c) noexcept {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Bytes that can end one literal or number and begin the next.
bool isTokenByte(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '+' || c == '.';
}

// The first quote or backslash at or after `from`, or `end`. Eight bytes at a time: strings are most
// of a snapshot.
const char* stringStop(const char* from, const char* end) noexcept {
    for (; from + 8 <= end; from += 8) {
        const std::uint64_t word = load(from);
        if (const std::uint64_t stops = bytesEqual(word, '"') | bytesEqual(word, '\\')) {
            return from + __builtin_ctzll(stops) / 8;
        }
    }
    while (from < end && *from != '"' && *from != '\\') {
        ++from;
    }
    return from;
}

// Past the white space at `from`; indentation runs are skipped eight blanks at a time.
const char* pastWhiteSpace(const char* from, const char* end) noexcept {
    while (from < end) {
        if (from + 8 <= end && load(from) == ones * ' ') {
            from += 8;
        } else if (isWhiteSpace(*from)) {
            ++from;
        } else {
            break;
        }
    }
    return from;
}

} // namespace

char* JsonCompactor::feed(std::string_view chunk, char* out) noexcept {
    const char* in = chunk.data();
    const char* const end = in + chunk.size();
    while (in < end) {
        if (inString_) {
            if (escaped_) {
                *out++ = *in++;
                escaped_ = false;
                continue;
            }
            const char* stop = stringStop(in, end);
            std::memcpy(out, in, static_cast<std::size_t>(stop - in));
            out += stop - in;
            in = stop;
            if (in == end) {
                break;
            }
            escaped_ = *in == '\\';
            inString_ = escaped_;
            *out++ = *in++;
            last_ = '"';
            continue;
        }
        const char c = *in;
        if (isWhiteSpace(c)) {
            pendingBlank_ = true;
            in = pastWhiteSpace(in, end);
            continue;
        }
        if (pendingBlank_ && isTokenByte(last_) && isTokenByte(c)) {
            *out++ = ' ';
        }
        pendingBlank_ = false;
        *out++ = c;
        ++in;
        last_ = c;
        inString_ = c == '"';
    }
    return out;
}

} // namespace sorvane
