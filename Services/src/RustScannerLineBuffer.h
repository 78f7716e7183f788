#pragma once
// The one growing buffer in which the helper's standard output is cut into lines. Bytes are read
// straight into it, and every line it hands out is followed in memory by at least
// json::decodePadding readable bytes, so lines can be decoded in place.

#include <sorvane/core/RecordCodec.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

namespace sorvane {

class RustScannerLineBuffer {
public:
    // Room for at least `minimum` more bytes; fill a prefix of it, then `commit` what was filled.
    [[nodiscard]] std::span<char> space(std::size_t minimum);
    void commit(std::size_t count) noexcept { end_ += count; }

    // Hands each complete line (without its line feed) to `line`, in order, and drops it.
    template <class LineHandler>
    void takeLines(LineHandler&& line) {
        while (true) {
            char* const data = storage_.get();
            void* const found = std::memchr(data + searchFrom_, '\n', end_ - searchFrom_);
            if (found == nullptr) {
                searchFrom_ = end_; // a long line is never searched twice
                return;
            }
            const auto lineEnd = static_cast<std::size_t>(static_cast<char*>(found) - data);
            const std::string_view text{data + begin_, lineEnd - begin_};
            begin_ = searchFrom_ = lineEnd + 1;
            line(text);
        }
    }

    // The bytes after the last line feed (a last line without one), padded like every line.
    [[nodiscard]] std::string_view remainder() const noexcept {
        return {storage_.get() + begin_, end_ - begin_};
    }

private:
    struct Release {
        void operator()(char* bytes) const noexcept { std::free(bytes); }
    };

    std::unique_ptr<char, Release> storage_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;      // first byte not yet handed out
    std::size_t searchFrom_ = 0; // first byte not yet searched for a line feed
    std::size_t end_ = 0;        // end of the bytes read
};

} // namespace sorvane
