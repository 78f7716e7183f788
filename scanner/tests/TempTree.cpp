/*
 * Builds a real folder tree under /tmp for tests and asks du and find for reference figures. The
 * constructor creates the root, the const methods add entries below it by relative path, and the
 * destructor removes the lot through the shell. A folder has to be created before anything goes in
 * it, since mkdir, open and link make no missing parents. A setup step that fails throws through
 * check(), which stops the test there.
 */
#include "TempTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::scanner::testing {
namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("test fixture: " + what);
    }
}

} // namespace

// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string{"'\\''"} : std::string(1, c);
    }
    return out + "'";
}

TempTree::TempTree() {
    std::string pattern = "/tmp/sorvane-scanner-test-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root_ = pattern;
    // mkdtemp creates the folder with mode 0700; this lets other users list it too.
    check(::chmod(root_.c_str(), 0755) == 0, "chmod");
}

TempTree::~TempTree() {
    // rm copes with paths longer than PATH_MAX and with folders without permissions.
    (void)std::system(("chmod -R u+rwx " + quoted(root_) + " 2>/dev/null; rm -rf " + quoted(root_)).c_str());
}

void TempTree::folder(const std::string& relative) const {
    check(::mkdir(path(relative).c_str(), 0755) == 0, "mkdir " + relative);
}

void TempTree::file(const std::string& relative, std::size_t bytes) const {
    const int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0, "create " + relative);
    const std::vector<char> content(bytes, 'x');
    // A short write counts as a failure. For zero bytes the write returns 0, which matches, and
    // the file stays empty.
    check(::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()), "write");
    ::close(fd);
}

void TempTree::sparseFile(const std::string& relative, std::uint64_t logicalSize) const {
    const int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Extending by ftruncate writes no data, so the logical size can far exceed the allocated
    // blocks.
    check(fd >= 0 && ::ftruncate(fd, static_cast<off_t>(logicalSize)) == 0, "sparse " + relative);
    ::close(fd);
}

void TempTree::hardLink(const std::string& existing, const std::string& relative) const {
    check(::link(path(existing).c_str(), path(relative).c_str()) == 0, "link " + relative);
}

// The target is stored as given, not placed under the root, so it may be relative or lead nowhere.
void TempTree::symbolicLink(const std::string& target, const std::string& relative) const {
    check(::symlink(target.c_str(), path(relative).c_str()) == 0, "symlink " + relative);
}

void TempTree::fifo(const std::string& relative) const {
    check(::mkfifo(path(relative).c_str(), 0644) == 0, "mkfifo " + relative);
}

std::string shellOutput(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    check(pipe != nullptr, "popen");
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        out.append(buffer.data(), count);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

std::uint64_t duBytes(const std::string& path, const std::string& prefix) {
    // Allocated bytes, not logical sizes, on one file system. The prefix goes into the command
    // unquoted, as shell text. If du prints nothing, stoull throws.
    return std::stoull(shellOutput(prefix + " du -sB1 -x " + quoted(path) + " 2>/dev/null | cut -f1"));
}

std::uint64_t findCount(const std::string& path, const std::string& test) {
    // One character per entry, so names with line feeds count once.
    return std::stoull(
        shellOutput("find " + quoted(path) + " -xdev " + test + " -printf x 2>/dev/null | wc -c"));
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

} // namespace sorvane::scanner::testing
