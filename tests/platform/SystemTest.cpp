/*
 * Checks two services against real processes: finding another running instance of a program, and
 * writing a report when a fatal signal strikes. Both tests put their files under XDG_DATA_HOME,
 * which must be set. The first spawns a child and compares other paths with it; the second crashes
 * a child and reads what it left on disk.
 */
#include "platform/CrashHandler.h"
#include "platform/System.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace {

// Another instance runs the same file, whatever it is called or linked as,
// or a file of the same name without regard to case, wherever it lies.
TEST(Processes, AnotherInstanceRunsTheSameFileOrOneOfTheSameName)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "instances";
    std::filesystem::create_directories(folder / "a");
    std::filesystem::create_directories(folder / "b");
    const std::string program = folder / "a" / "KestrovProbe";
    // The copy keeps the execute permission, so it can be spawned. copy_file throws if the target
    // exists, so the folder must not hold files from an earlier run.
    std::filesystem::copy_file("/bin/sleep", program);
    // Started under another name, as a link or a renamed start would show it.
    char* argv[] = {const_cast<char*>("renamed"), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    bool bStarted = false;
    // Up to 500 tries, 10 ms apart, give the child about five seconds to be found.
    for (int attempt = 0; attempt < 500 && !bStarted; ++attempt) {
        bStarted = platform::isAnotherInstanceOf(program);
        if (!bStarted)
            usleep(10000);
    }
    ASSERT_TRUE(bStarted);

    std::filesystem::create_symlink(program, folder / "b" / "link");
    std::filesystem::create_hard_link(program, folder / "b" / "hard");
    std::filesystem::copy_file("/bin/sleep", folder / "b" / "kestrovPROBE");
    // The same bytes under a different name: equal content alone must not count as another
    // instance.
    std::filesystem::copy_file("/bin/sleep", folder / "b" / "KestrovProbe2");
    EXPECT_TRUE(platform::isAnotherInstanceOf(folder / "b" / "link"));
    EXPECT_TRUE(platform::isAnotherInstanceOf(folder / "b" / "hard"));
    EXPECT_TRUE(platform::isAnotherInstanceOf(folder / "b" / "kestrovPROBE"));
    EXPECT_FALSE(platform::isAnotherInstanceOf(folder / "b" / "KestrovProbe2"));

    kill(child, SIGKILL);
    // Reaping the child removes its process entry, so the last check can't meet a leftover of it.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::isAnotherInstanceOf(program));
}

std::string crashReportPath()
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/crash-report.txt";
}

// Runs in the death test's child process, whose stderr is matched against "after report".
void crashAfterInstalling()
{
    platform::installCrashHandler(crashReportPath(), [] { std::fprintf(stderr, "after report\n"); });
    raise(SIGABRT);
}

TEST(CrashHandlerDeathTest, WritesAReportAndEndsByTheSignal)
{
    EXPECT_EXIT(crashAfterInstalling(), ::testing::KilledBySignal(SIGABRT), "after report");
    const std::string report = readFileBytes(crashReportPath());
    // Searching backwards from position 0 can match only at the very start of the report.
    EXPECT_EQ(report.rfind("Fatal signal: SIGABRT", 0), 0u) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
}

}  // namespace
