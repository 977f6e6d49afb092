/*
 * Runs the crash report screen against a local HTTP test server and checks what was posted, what
 * the screen shows and which files are left on disk. The tests write crash files to the paths the
 * game itself uses, open the screen and press its buttons, then step the game so that the screen
 * stack can change. The rule behind most checks is when the files may go: after a good upload,
 * after a failed one once the screen is closed, or on declining with the network configured.
 * Closing the screen while the upload runs leaves that decision to the upload's end.
 */
#include "engine/base/GameServices.h"
#include "game/records/GameUtil.h"
#include "game/frontend/ContextCrashReport.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/WebServiceFixture.h"

#include <chrono>
#include <thread>

namespace {

constexpr int KEY_ESCAPE = 1;

// Each test starts with none of the four files on disk and with the network configured; a test
// that needs another start sets it itself.
class CrashReportTest : public WebServiceTest {
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        // A file left by an earlier test would be taken for part of the new report. remove only
        // returns false for a missing file, so an empty folder is no error here.
        for (const std::u16string& path : crashFiles())
            std::filesystem::remove(wideToUtf8(path));
        // Without this NEXT stays disabled and no test could start an upload.
        game->configuration.bNetworkConfigured = true;
    }

    static std::vector<std::u16string> crashFiles()
    {
        return {getCrashLogPath(), getCrashMiniDumpPath(), getCrashScreenshotPath(), getNetTrafficFilePath()};
    }

    ContextCrashReport& showReport() { return show(new ContextCrashReport); }
};

TEST_F(CrashReportTest, PostsTheCrashFilesThatExistAndDeletesThemAfterTheUpload)
{
    // The length is given because the text holds a NUL: 4 + 1 + 2 + 5 = 12 bytes. Built from the
    // literal alone, the string would end after "dump" and the test could not tell a body cut at
    // the NUL from a whole one.
    writeFile(getCrashMiniDumpPath(), std::string("dump\0\r\nbytes", 12));
    writeFile(getNetTrafficFilePath(), "traffic");
    auto& report = showReport();
    press(*report.nextButton);
    finishRequest(report);

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/qz5/crashreport.php");
    EXPECT_EQ(partOf(received[0].body, "crashMiniDump"), std::string("dump\0\r\nbytes", 12));
    EXPECT_EQ(partOf(received[0].body, "crashNetTraffic"), "traffic");
    EXPECT_EQ(partOf(received[0].body, "crashLog"), "<none>");
    EXPECT_EQ(partOf(received[0].body, "crashScreenshot"), "<none>");
    EXPECT_NE(received[0].body.find("filename=\"" + wideToUtf8(getCrashMiniDumpPath()) + "\""), std::string::npos);
    EXPECT_TRUE(shows(report, text(TextId::CONNECTED)));
    EXPECT_TRUE(shows(report, u"Thank you!"));
    EXPECT_EQ(report.nextButton->caption, text(TextId::FINISH));
    EXPECT_FALSE(report.nextButton->bDisabled);

    // The same button now carries FINISH, and this second press closes the screen. From here on
    // only the address of report is compared, as the closed screen may be gone.
    press(*report.nextButton);
    step();
    EXPECT_NE(stack().back(), &report);
    for (const std::u16string& path : crashFiles())
        EXPECT_FALSE(exists(path));
}

TEST_F(CrashReportTest, AFailedUploadShowsItsTextAndTheFilesGoWhenTheScreenCloses)
{
    // The refused case never reaches the server, so its answer stays at the default. The time-out
    // case has the server hold its answer back.
    const struct {
        const char* name;
        HttpTestServer::Answer answer;
        bool bRefused;
        std::u16string expectedStart;
    } cases[] = {
        {"server error", {500, "broken"}, false, u"Failed with HTTP status code 500"},
        {"refused", {}, true, u"Could not connect"},
        {"time-out", {200, "", true}, false, u"Could not send request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(getCrashLogPath(), "log");
        server.setAnswer("/qz5/crashreport.php", c.answer);
        // Set anew for each case, else the time-out case would still use the refusing host of the
        // case before it.
        useHost(c.bRefused ? HttpTestServer::refusingHost() : server.host());
        auto& report = showReport();
        press(*report.nextButton);
        finishRequest(report);
        const auto lines = linesOf(report);
        // An ASSERT, because with fewer than three lines the unsigned size() - 3 below would wrap
        // round and index far outside the vector.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3].substr(0, c.expectedStart.size()), c.expectedStart);
        EXPECT_EQ(lines[lines.size() - 2], text(TextId::CHECKCONNECTION));
        EXPECT_EQ(lines.back(), text(TextId::FAILED));
        EXPECT_TRUE(report.nextButton->bDisabled);

        press(*report.cancelButton);
        step();
        EXPECT_NE(stack().back(), &report);
        EXPECT_FALSE(exists(getCrashLogPath())) << "else the same crash is offered at every start";
    }
}

TEST_F(CrashReportTest, DecliningDeletesTheFilesButOnlyOnceTheNetworkIsSetUp)
{
    for (const bool bEscape : {false, true}) {
        // The unconfigured case leaves its log on disk; the next case simply writes it again.
        for (const bool bConfigured : {false, true}) {
            SCOPED_TRACE(testing::Message() << "escape " << bEscape << ", configured " << bConfigured);
            // Set before the screen opens, as the state of NEXT is checked straight after, with no
            // step between.
            game->configuration.bNetworkConfigured = bConfigured;
            writeFile(getCrashLogPath(), "log");
            auto& report = showReport();
            EXPECT_EQ(report.nextButton->bDisabled, !bConfigured);
            if (bEscape)
                pressKey(KEY_ESCAPE);
            else
                press(*report.cancelButton);
            step();
            EXPECT_NE(stack().back(), &report);
            EXPECT_EQ(exists(getCrashLogPath()), !bConfigured);
        }
    }
    EXPECT_TRUE(server.received().empty());
}

TEST_F(CrashReportTest, FinishingTheNetworkWizardFromHereEnablesNext)
{
    game->configuration.bNetworkConfigured = false;
    writeFile(getCrashLogPath(), "log");
    auto& report = showReport();
    ASSERT_NE(report.networkWizardButton, nullptr);
    EXPECT_TRUE(report.nextButton->bDisabled);
    press(*report.networkWizardButton);
    ASSERT_NE(dynamic_cast<ContextNetworkWizard1*>(stack().back()), nullptr);

    // The wizard's pages are not walked through: the setting and bFinished are set by hand, and
    // within two steps the wizard must be off the stack and both buttons of the report switched
    // over.
    game->configuration.bNetworkConfigured = true;
    stack().back()->bFinished = true;
    step(2);
    ASSERT_EQ(stack().back(), &report);
    EXPECT_FALSE(report.nextButton->bDisabled);
    EXPECT_TRUE(report.networkWizardButton->bDisabled);
}

// Closing during the upload lets it run on: the files go once the report
// has gone out, and stay for the next start when it fails, whether CANCEL or
// the program's end closed the screen. A game started meanwhile records its
// traffic to the same path, and keeps that recording.
TEST_F(CrashReportTest, ClosingDuringTheUploadDeletesTheFilesOnlyOnceTheReportHasGoneOut)
{
    struct Case {
        const char* name;
        bool bProgramEnds;
        int status;
        bool bRecordedMeanwhile;
    };
    const Case cases[] = {
        {"cancel, then sent", false, 200, false},
        {"cancel, then refused", false, 500, false},
        {"cancel, a game records, then sent", false, 200, true},
        {"program ends, then sent", true, 200, false},
    };
    // One hour, so that a request the server holds back cannot time out while a case is still
    // checking the files.
    engine->userSettings->setInt(3600 * 1000, u"WebServices", u"totalTimeoutMs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswer("/qz5/crashreport.php", {c.status, "", true});
        writeFile(getCrashLogPath(), "log");
        writeFile(getNetTrafficFilePath(), "traffic");
        auto& report = showReport();
        press(*report.nextButton);
        ASSERT_NE(report.request, nullptr);
        EXPECT_EQ(report.request->getState(), HttpRequest::RUNNING);
        if (c.bProgramEnds) {
            // The game is not built again after this, so the case that ends the program has to
            // stand last in the table.
            game.reset();
        } else {
            press(*report.cancelButton);
            step();
            EXPECT_NE(stack().back(), &report);
        }
        EXPECT_TRUE(exists(getCrashLogPath())) << "the report has not gone out yet";
        if (c.bRecordedMeanwhile)
            writeFile(getNetTrafficFilePath(), "a new game's traffic");
        server.releaseHung();
        // What is to go goes at the end; what is to stay is given time to go.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // When a game has recorded meanwhile, the traffic file is meant to stay, so only the log
        // tells that the report is gone.
        const auto reportGone = [&c] {
            return !exists(getCrashLogPath()) && (c.bRecordedMeanwhile || !exists(getNetTrafficFilePath()));
        };
        while (c.status == 200 && !reportGone() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A file that wrongly goes can only be noticed by waiting, so these cases get a fixed 300
        // ms. The recorded case has waited for its log first and then gives the traffic file the
        // same time.
        if (c.status != 200 || c.bRecordedMeanwhile)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(exists(getCrashLogPath()), c.status != 200);
        EXPECT_EQ(exists(getNetTrafficFilePath()), c.status != 200 || c.bRecordedMeanwhile);
    }
}

}  // namespace
