#include <sorvane/services/ScannerProcessController.h>

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace sorvane {
namespace {

using platform::ChildProcess;

// A helper stand-in that runs until it is signalled; killed and reaped with its last owner.
ChildProcess::Launched sleeper() { return ChildProcess::launch({"/bin/sh", {"-c", "exec sleep 30"}, {}}); }

bool isRunning(const ChildProcess& process) {
    pollfd exit{process.exitDescriptor(), POLLIN, 0};
    return ::poll(&exit, 1, 0) == 0;
}

class ScannerProcessControllerTest : public ::testing::Test {
protected:
    ScannerProcessController controller;
    ChildProcess::Launched helper = sleeper();
    const ScannerProcessController::Token token = ScannerProcessController::makeToken();
};

TEST_F(ScannerProcessControllerTest, OnlyTheScanHoldingTheTokenRegisters) {
    EXPECT_FALSE(controller.set(helper.process, helper.input, token)) << "no token held yet";
    controller.claim(token);
    EXPECT_FALSE(controller.set(helper.process, helper.input, ScannerProcessController::makeToken()));
    EXPECT_TRUE(controller.set(helper.process, helper.input, token));
}

TEST_F(ScannerProcessControllerTest, TerminateWithAnOldTokenDoesNothing) {
    controller.claim(token);
    ASSERT_TRUE(controller.set(helper.process, helper.input, token));
    controller.terminate(ScannerProcessController::makeToken());
    EXPECT_TRUE(isRunning(*helper.process));

    controller.terminate(token);
    EXPECT_EQ(helper.process->wait(), SIGTERM);
    EXPECT_FALSE(controller.set(helper.process, helper.input, token)) << "the token was cleared";
}

TEST_F(ScannerProcessControllerTest, TerminateWithoutATokenClearsItEvenWithNoHelper) {
    controller.claim(token);
    controller.terminate(std::nullopt);
    EXPECT_FALSE(controller.set(helper.process, helper.input, token));
    EXPECT_TRUE(isRunning(*helper.process));
}

TEST_F(ScannerProcessControllerTest, ClearForgetsOnlyTheRegisteredHelperAndKeepsTheToken) {
    controller.claim(token);
    ASSERT_TRUE(controller.set(helper.process, helper.input, token));
    const auto other = sleeper();
    controller.clear(other.process.get());
    controller.clear(helper.process.get());
    controller.send("pause"); // no helper registered: goes nowhere
    controller.terminate(std::nullopt);
    EXPECT_TRUE(isRunning(*helper.process)) << "a forgotten helper is not terminated";
}

} // namespace
} // namespace sorvane
