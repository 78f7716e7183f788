#pragma once
// Writes whole lines to a descriptor. Once the reader has gone (the pipe is closed), every later write
// fails quietly, so the helper can end without a word.

#include <string_view>

namespace sorvane::scanner {

class RecordWriter {
public:
    explicit RecordWriter(int descriptor) noexcept
        : descriptor_(descriptor) {}

    // False when the line could not be written in full; the writer is then closed for good.
    [[nodiscard]] bool write(std::string_view line) noexcept;
    [[nodiscard]] bool closed() const noexcept { return closed_; }

private:
    int descriptor_;
    bool closed_ = false;
};

} // namespace sorvane::scanner
