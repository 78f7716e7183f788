#pragma once
// Drops the white space between JSON tokens as text streams through it, so that a pretty-printed file
// can be parsed from a buffer half its size. Strings are copied byte for byte, and one blank is kept
// where removing the white space would join two tokens ("1 2" stays "1 2"), so the output is valid
// JSON exactly when the input is, with the same values.

#include <cstddef>
#include <string_view>

namespace sorvane {

class JsonCompactor {
public:
    // Writes the compacted form of the next chunk at `out` and returns the end of what it wrote: at
    // most `chunk.size() + 1` bytes, and never more in total than the input so far.
    char* feed(std::string_view chunk, char* out) noexcept;

private:
    bool inString_ = false;
    bool escaped_ = false;      // the previous byte was a backslash inside a string
    bool pendingBlank_ = false; // white space was dropped since the last byte written
    char last_ = '\0';          // the last byte written outside a string
};

} // namespace sorvane
