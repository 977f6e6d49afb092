#include "platform/ProcessControl.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// An opener on a PATH of its own: a stand-in xdg-open that ends with the
// given status, or none at all.
class WebPageOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        folder = std::filesystem::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        setenv("PATH", folder.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

    void installOpener(int exitStatus, const char* before = "")
    {
        const std::filesystem::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n" << before << "exit " << exitStatus << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // Whether the opener has failed once it has had time to end.
    static bool failsInTime(platform::WebPageOpener& opener)
    {
        for (int tries = 0; tries < 200; ++tries) {
            if (opener.hasFailed())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string savedPath;
    std::filesystem::path folder;
};

TEST_F(WebPageOpenerTest, TellsWhetherThePageOpened)
{
    const struct {
        const char* what;
        int exitStatus;  // -1: no opener installed
        bool bFails;
    } cases[] = {{"opened", 0, false}, {"no browser", 3, true}, {"no opener", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder / "xdg-open");
        if (c.exitStatus >= 0)
            installOpener(c.exitStatus);
        platform::WebPageOpener opener("https://example.invalid/page");
        EXPECT_EQ(failsInTime(opener), c.bFails);
        EXPECT_EQ(opener.hasFailed(), c.bFails) << "asked again";
    }
}

// An opener given up while it still runs is still reaped when it ends: it
// leaves no zombie process behind, nor does the one the program's end
// starts.
TEST_F(WebPageOpenerTest, AnOpenerLeftRunningLeavesNoZombieBehind)
{
    installOpener(0, "/bin/sleep 0.2\n");
    platform::WebPageOpener("https://example.invalid/dropped");
    platform::openWebPage("https://example.invalid/at-exit");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(waitpid(-1, nullptr, WNOHANG), 0) << "a child ended and was never reaped";
}

}  // namespace
