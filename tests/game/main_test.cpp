// The built game starts, runs its loop and stops cleanly on SIGTERM, also without a window.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "kit/temp_root.h"

namespace {

using namespace std::chrono_literals;

// True once the process has a handler for `signal` (its SigCgt mask in /proc).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1u;
    }
    return false;
}

// Waits for the child, sending `signal` (when non-zero) every few milliseconds. Gives up after
// a generous limit so a hung game fails the test instead of blocking it.
bool waitForExit(pid_t pid, int signal, int& status) {
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (signal != 0) kill(pid, signal);
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

TEST(GameMain, StopsOnSigtermAfterANormalRun) {
    kit::TempRoot userData;
    const std::string binary = std::string(TESSALUNE_BINARY_DIR) + "/tessalune";
    ASSERT_EQ(access(binary.c_str(), X_OK), 0) << binary;

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The real data root; the player's files go to a temporary folder.
        if (chdir(TESSALUNE_BINARY_DIR) != 0) _exit(126);
        setenv("XDG_DATA_HOME", userData.path().c_str(), 1);
        execl(binary.c_str(), "tessalune", "-nosplash", static_cast<char*>(nullptr));
        _exit(127);
    }

    // Signal only once the handler is in place; before that SIGTERM would kill the game.
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (!catches(pid, SIGTERM) && std::chrono::steady_clock::now() < giveUp) {
        if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the game ended on its own";
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(waitForExit(pid, SIGTERM, status));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // A normal quit is a success for the shell.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
