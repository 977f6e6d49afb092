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

TEST(Processes, AnotherInstanceIsFoundByFileNameWithoutCase)
{
    const std::string folder = std::getenv("XDG_DATA_HOME");
    const std::string copy = folder + "/KestrovProbe";
    std::filesystem::copy_file("/bin/sleep", copy);
    char* argv[] = {const_cast<char*>(copy.c_str()), const_cast<char*>("30"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ), 0);

    bool bFound = false;
    for (int attempt = 0; attempt < 500 && !bFound; ++attempt) {
        bFound = platform::isAnotherInstanceRunning("kestrovPROBE");
        if (!bFound)
            usleep(10000);
    }
    EXPECT_TRUE(bFound);
    EXPECT_FALSE(platform::isAnotherInstanceRunning("KestrovProbe2"));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(platform::isAnotherInstanceRunning("KestrovProbe"));
}

std::string crashReportPath()
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/crash-report.txt";
}

void crashAfterInstalling()
{
    platform::installCrashHandler(crashReportPath(), [] { std::fprintf(stderr, "after report\n"); });
    raise(SIGABRT);
}

TEST(CrashHandlerDeathTest, WritesAReportAndEndsByTheSignal)
{
    EXPECT_EXIT(crashAfterInstalling(), ::testing::KilledBySignal(SIGABRT), "after report");
    const std::string report = readFileBytes(crashReportPath());
    EXPECT_EQ(report.rfind("Fatal signal: SIGABRT", 0), 0u) << report;
    EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
}

}  // namespace
