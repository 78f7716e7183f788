#include <sorvane/core/Error.h>
#include <sorvane/core/FileLock.h>

#include <sys/file.h>

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace sorvane {
namespace {

[[noreturn]] void fail(const std::filesystem::path& lockFile, int error) {
    throw Error{"Could not lock \u201c" + lockFile.string() +
                "\u201d: " + std::system_category().message(error) + "."};
}

} // namespace

FileLock::FileLock(const std::filesystem::path& lockFile)
    : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600)) {
    if (!fd_) {
        fail(lockFile, errno);
    }
    while (::flock(fd_.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            fail(lockFile, errno);
        }
    }
}

} // namespace sorvane
