#pragma once
// A temporary folder tree built by a test from code, removed with everything in it afterwards, and
// the figures of du and find for it, to check the helper's totals against.

#include <cstdint>
#include <string>

namespace sorvane::scanner::testing {

class TempTree {
public:
    TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    ~TempTree();

    [[nodiscard]] const std::string& root() const { return root_; }
    [[nodiscard]] std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    void folder(const std::string& relative) const;
    void file(const std::string& relative, std::size_t bytes) const;
    void sparseFile(const std::string& relative, std::uint64_t logicalSize) const;
    void hardLink(const std::string& existing, const std::string& relative) const;
    void symbolicLink(const std::string& target, const std::string& relative) const;
    void fifo(const std::string& relative) const;

private:
    std::string root_;
};

// The output of a shell command, trailing white space removed.
[[nodiscard]] std::string shellOutput(const std::string& command);
[[nodiscard]] std::uint64_t duBytes(const std::string& path, const std::string& prefix = "");
[[nodiscard]] std::uint64_t findCount(const std::string& path, const std::string& test);
[[nodiscard]] bool runningAsRoot();
[[nodiscard]] std::string quoted(const std::string& text);

} // namespace sorvane::scanner::testing
