#include <sorvane/services/platform/ChildProcess.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <system_error>

namespace sorvane::platform {
namespace {

ChildProcess::Launched shell(const std::string& command) { return ChildProcess::launch({"/bin/sh", {"-c", command}, {}}); }

bool hasExited(const ChildProcess& process) {
    pollfd exit{process.exitDescriptor(), POLLIN, 0};
    return ::poll(&exit, 1, 0) == 1;
}

TEST(ChildProcess, TerminationStatusIsTheExitCodeOrTheSignalNumber) {
    EXPECT_EQ(shell("exit 0").process->wait(), 0);
    EXPECT_EQ(shell("exit 7").process->wait(), 7);
    EXPECT_EQ(shell("kill -TERM $$").process->wait(), SIGTERM);

    auto sleeper = shell("exec sleep 30");
    sleeper.process->terminate();
    EXPECT_EQ(sleeper.process->wait(), SIGTERM);
    sleeper.process->terminate(); // reaped: nothing is signalled
    sleeper.process->kill();
}

TEST(ChildProcess, ALaunchThatFailsThrowsItsSystemError) {
    try {
        (void)ChildProcess::launch({"/nonexistent/helper", {}, {}});
        ADD_FAILURE() << "the launch did not fail";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
}

TEST(ChildProcess, WritesToAChildThatHasGoneAreAbsorbed) {
    auto launched = shell("exit 0");
    ASSERT_EQ(launched.process->wait(), 0);
    // No SIGPIPE: this test process would end here if the write raised it.
    EXPECT_FALSE(launched.input->write("pause\n"));
}

TEST(ChildProcess, AChildNeverWaitedForIsKilledAndReapedWithItsLastOwner) {
    auto launched = shell("exec sleep 30");
    const pid_t pid = launched.process->pid();
    ASSERT_FALSE(hasExited(*launched.process));
    launched.process.reset();
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, TheChildGetsExactlyTheArgumentsAndEnvironmentGiven) {
    auto launched = ChildProcess::launch({"/bin/sh", {"-c", "printf '%s|%s|%s' \"$0\" \"$1\" \"$ONLY\"", "a b", "*"},
                                          {"ONLY=this"}});
    ASSERT_EQ(launched.process->wait(), 0);
    char text[64] = {};
    const ssize_t count = ::read(launched.output.get(), text, sizeof text - 1);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(std::max<ssize_t>(count, 0))), "a b|*|this");
}

} // namespace
} // namespace sorvane::platform
