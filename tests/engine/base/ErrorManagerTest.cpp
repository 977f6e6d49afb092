/*
 * Checks how the engine ends on a fatal error and how it words its messages. The fatal paths run
 * in the child process of a death test, and the parent judges them by exit code, by standard error
 * and by the log files left behind. ReportingDisplay prints the calls it gets to standard error,
 * so the order of screenshot, display release and message box can be matched as one text. The last
 * two tests call the text helpers directly.
 */
#include "engine/base/ErrorManager.h"

#include "engine/app/Oxa.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

// Outside the anonymous namespace, so that its name is plainly Class::method.
struct Ship {
    static void collide()
    {
        int lives = 3;
        // The macro reports the source text of this condition, so the expected statement below
        // must change along with it.
        OXA_ASSERT(lives == 4);
    }
};

namespace {

// Reports what a fatal error asks of it on standard error, for the parent of
// a death test to see.
class ReportingDisplay : public CrashDisplay {
public:
    // With the flag set, the screenshot itself raises a second fatal error while the first is
    // still being handled.
    explicit ReportingDisplay(bool bFailWhileSaving = false) : bFailWhileSaving(bFailWhileSaving) {}

    void saveCrashScreenshot(const std::u16string& path) override
    {
        std::fprintf(stderr, "screenshot to %s\n", wideToUtf8(path).c_str());
        if (bFailWhileSaving)
            OXA_FATAL(u"Screenshot failed: %d", 7);
    }
    void leaveFullScreenAndRelease() override { std::fprintf(stderr, "display released\n"); }

private:
    bool bFailWhileSaving;
};

TEST(ErrorManagerDeathTest, AssertionShowsItsStatementAndExitsMinusOne)
{
    const std::string expected = "Error: Assertion failed.\n Statement: lives == 4\n Function: "
                                 "Ship::collide\\(\\)\n File: ErrorManagerTest.cpp\n "
                                 "Line: [0-9]+";
    // An exit code of -1 reaches the parent as its low eight bits, hence 255.
    EXPECT_EXIT(Ship::collide(), ::testing::ExitedWithCode(255), expected);
}

TEST(ErrorManagerDeathTest, FatalErrorLogsReleasesTheDisplayAndLeavesACrashLog)
{
    // Runs in the child, which exits inside OXA_FATAL; the engine is never deleted and the statics
    // stay alive for the handler to use.
    const auto run = [] {
        static FakeClock clock;
        new Oxa(clock);
        static ReportingDisplay display;
        ErrorManager::setCrashDisplay(&display);
        OXA_FATAL(u"Unknown result %08x", 0x1234abcd);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(255),
                "screenshot to .*crash\\.Kestrov\\.jpg\ndisplay released\nError\nError: Unknown result 1234abcd\n "
                "Function: .*\\(\\)\n File: ErrorManagerTest.cpp\n Line: [0-9]+");

    const std::string crashLog = readFileBytes(testUserFolder() + "crash.Kestrov.log");
    // The child's files outlive it. The crash log must equal the ordinary log down to the closing
    // line, so the copy has to come after the last write.
    EXPECT_EQ(crashLog, readFileBytes(testUserFolder() + "Kestrov.log"));
    EXPECT_NE(crashLog.find("\tErrorManager::error(): Error: Unknown result 1234abcd\n Function: "), std::string::npos);
    const std::string lastLine = "\tErrorManager::error(): Forced exit.\r\n";
    ASSERT_GE(crashLog.size(), lastLine.size());
    EXPECT_EQ(crashLog.substr(crashLog.size() - lastLine.size()), lastLine);
}

TEST(ErrorManagerDeathTest, AFatalErrorWhileHandlingOneStillEndsWithTheBox)
{
    const auto run = [] {
        static ReportingDisplay display(true);
        ErrorManager::setCrashDisplay(&display);
        ErrorManager::error(u"first");
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), "screenshot to .*\nError\nError: Screenshot failed: 7\n");
}

TEST(ErrorManager, NamesFunctionsAsClassAndMethod)
{
    // The return type, parameters, qualifiers and template notes go, but the space inside A<int,
    // 2> must not be taken for the end of a return type.
    const std::pair<const char*, const char*> cases[] = {
        {"void Foo::bar(int)", "Foo::bar"},
        {"Foo::Foo()", "Foo::Foo"},
        {"Foo::~Foo()", "Foo::~Foo"},
        {"const char* ns::A<int, 2>::f(std::vector<int>) const", "ns::A<int, 2>::f"},
        {"std::u16string Foo::name() const", "Foo::name"},
        {"int& Foo::at(int (*)(int))", "Foo::at"},
        {"void Foo::run(T) [with T = int]", "Foo::run"},
        {"int main()", "main"},
    };
    for (const auto& [pretty, expected] : cases)
        EXPECT_EQ(functionName(pretty), widen(expected)) << pretty;
}

TEST(ErrorManager, ResultCodesAsText)
{
    EXPECT_EQ(hresult2string(0), u"S_OK");
    // 1 is a success code too and shares the text of 0.
    EXPECT_EQ(hresult2string(1), u"S_OK");
    EXPECT_EQ(hresult2string(int32_t(0x8876086C)), u"D3DERR_INVALIDCALL (0x8876086c)");
    EXPECT_EQ(hresult2string(int32_t(0x88760868)), u"D3DERR_DEVICELOST (0x88760868)");
    EXPECT_EQ(hresult2string(int32_t(0x80001234)), u"Unknown (0x80001234)");
}

}  // namespace
