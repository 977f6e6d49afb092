/*
 * Runs a scenario in a forked child and turns the way it ended into a string. The child writes to
 * a file and leaves with its own status; the parent waits, then judges status and text together.
 * The other helpers prepare a showing client's game, bring it to its first enemies and count
 * threads.
 */
#include "ForkedPlay.h"

#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The exit status of a copy that the error report ended.
constexpr int STOPPED = 3;

// Both ways out use _exit(), so the child never returns into the test runner and runs the
// remaining tests a second time.
[[noreturn]] void playInThisCopy(const std::function<void()>& play, const std::string& output)
{
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    // The error report ends the program through exit(): the copy ends there,
    // before the leak check that a game stopped half way would fail.
    std::atexit([] { _exit(STOPPED); });
    // SIGALRM's default action kills a hung child, which the parent then reports as a signal.
    alarm(FORKED_PLAY_SECONDS);
    play();
    // Skips the exit handler above, which would turn this good end into STOPPED.
    _exit(0);
}

}  // namespace

std::string playInACopy(const std::function<void()>& play, const std::string& output)
{
    // Text still buffered at the fork would be duplicated in the child and could be written twice.
    std::fflush(nullptr);
    const pid_t copy = fork();
    if (copy < 0)
        return "no copy of the game could be made";
    if (copy == 0)
        playInThisCopy(play, output);
    int status = 0;
    waitpid(copy, &status, 0);
    const std::string written = readFileBytes(output);
    // The text is searched because a sanitizer may report and still let the program end with
    // status 0.
    const bool bSanitizerReport = written.find("Sanitizer") != std::string::npos ||
                                  written.find("runtime error") != std::string::npos;
    const bool bPlayedOn = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Any call of exit() in the child yields STOPPED, so the error text must be there as well.
    const bool bStopped = WIFEXITED(status) && WEXITSTATUS(status) == STOPPED &&
                          written.find("Error: ") != std::string::npos;
    if (!bSanitizerReport && (bPlayedOn || bStopped))
        return "";
    const std::string ending = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                   : "exit status " + std::to_string(WEXITSTATUS(status));
    return ending + "\n" + written;
}

size_t threadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return size_t(std::distance(begin(tasks), end(tasks)));
}

GameSetup shownGame()
{
    // Replaces the whole user configuration. The temporary stream closes at the end of the
    // statement, so the file is complete before the caller builds a game.
    std::ofstream(wideToUtf8(getUserConfigPath()), std::ios::binary) << "[OxaAudio]\r\nbNoAudio=Yes\r\n";
    return {.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true};
}

void playIntoTheFirstWave(HeadlessGame& game)
{
    const GameController& controller = *HeadlessGame::rootOf(game.client(0))->gameController;
    // Watches the client's own list, so the enemies have arrived there and not just on the host.
    for (int frame = 0; frame < 1200 && !controller.enemies->firstChild; ++frame)
        game.step();
    // A failure here leaves only this function; the caller carries on unless it checks for it.
    ASSERT_NE(controller.enemies->firstChild, nullptr);
    game.step(60);
}
