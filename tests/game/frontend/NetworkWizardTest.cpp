/*
 * Walks through the four screens of the network wizard against a local HTTP server whose answers
 * the tests choose. The connection test is the longest part: a reply is set, the next button sends
 * the request, and once that has finished the tests read the screen's lines, the log and the
 * master server address in the configuration. The later screens are opened directly, and are
 * judged by their next button and by what they write to the configuration.
 */
#include "engine/base/ByteOrder.h"
#include "engine/base/Md5.h"
#include "engine/base/OxaTimer.h"
#include "game/effects/ProgressBar.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/menu/MenuWidgets.h"
#include "engine/media/Skin.h"
#include "game/menu/MenuValueItems.h"
#include "game/frontend/WebServiceFixture.h"

namespace {

// Builds a reply as the wizard expects it: four fixed bytes, the payload's length in four bytes,
// the payload's 16 byte MD5 digest, then the payload itself from offset 24. Tests that damage a
// reply rely on these offsets.
std::string envelope(const std::string& payload)
{
    std::vector<uint8_t> bytes;
    appendU32(bytes, 0x01020304);
    appendU32(bytes, uint32_t(payload.size()));
    uint8_t digest[16];
    md5Digest(digest, payload.data(), payload.size());
    bytes.insert(bytes.end(), digest, digest + 16);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return std::string(bytes.begin(), bytes.end());
}

class NetworkWizardTest : public WebServiceTest {
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        // In full screen the first press of the next button would only leave full screen, and
        // runTest's single press would send no request.
        game->configuration.bFullScreen = false;
        // An address that is not zero, so that a test can tell a cleared address from one that was
        // never touched.
        game->configuration.masterServer = NetAddress(0x01020304, 99);
    }

    // Runs the connection test once with the given reply as the page's body. The answer must be
    // set before the press that sends the request. The wizard is still open on return, so a caller
    // that runs several must finish each one.
    ContextNetworkWizard1& runTest(const std::string& reply)
    {
        server.setAnswer("/qz5/nettest.php", {200, reply});
        auto& wizard = show(new ContextNetworkWizard1);
        press(*wizard.nextButton);
        finishRequest(wizard);
        return wizard;
    }
};

TEST_F(NetworkWizardTest, TheConnectionTestReadsTheMasterServerFromAnEnvelopedReply)
{
    auto& wizard = runTest(envelope("masterServer=10.0.0.5:4000\r\nmessage=Welcome, pilot."));
    EXPECT_EQ(game->configuration.masterServer, NetAddress(0x0A000005, 4000));
    const auto lines = linesOf(wizard);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], text(TextId::NETTESTSUCCESS));
    EXPECT_EQ(lines[lines.size() - 2], u"Welcome, pilot.");
    EXPECT_EQ(lines.back(), text(TextId::DONEDOT));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(partOf(server.received()[0].body, "gameName"), "Kestrov");
}

TEST_F(NetworkWizardTest, TheServicesMessageIsShownWithItsMarkup)
{
    // The colour code starts a new entry and the bar breaks the line, so three entries come out.
    // The escape byte 0x1B and the character U+0085, here as the UTF-8 bytes C2 85, are missing
    // from the expected text, while U+0001 stays in it. The range below stops before the last
    // line, which is the closing one.
    auto& wizard = runTest(envelope("message=\x01Welcome\x1B, \x1E{FF0000}pilot|\xC2\x85."));
    const auto lines = linesOf(wizard);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::u16string>(lines.end() - 4, lines.end() - 1),
              (std::vector<std::u16string>{u"\u0001Welcome, ", u"pilot", u"."}));
}

TEST_F(NetworkWizardTest, RepliesThatDoNotHoldLeaveTheAddressClearedAndAreLoggedOrShown)
{
    std::string wrongDigest = envelope("masterServer=10.0.0.5:4000");
    // Offset 10 lies in the digest, which fills bytes 8 to 23, so the length still fits and only
    // the digest check can fail.
    wrongDigest[10] ^= 1;
    std::string wrongLength = envelope("masterServer=10.0.0.5:4000");
    // Offset 4 is in the length field, so the digest still matches the payload but the stated
    // length does not.
    wrongLength[4] += 1;
    const struct {
        const char* name;
        std::string reply;
        const char* logLine;
        std::u16string shownLine;
    } cases[] = {
        {"printable", "OK", nullptr, u"OK"},
        {"unprintable", std::string("\x05zz", 3), "ContextNetworkWizard1::tickContents(): Received unprintable reply!",
         u""},
        {"wrong digest", wrongDigest, "ContextNetworkWizard1::tickContents(): Could not decode reply!", u""},
        {"wrong length", wrongLength, "ContextNetworkWizard1::tickContents(): Could not decode reply!", u""},
        {"no port", envelope("masterServer=10.0.0.5"), nullptr, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before has left the address cleared, so it is set again to show that this
        // reply clears it too.
        game->configuration.masterServer = NetAddress(0x01020304, 99);
        auto& wizard = runTest(c.reply);
        EXPECT_EQ(game->configuration.masterServer, NetAddress(0, 0));
        const auto lines = linesOf(wizard);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), text(TextId::DONEDOT));
        // An empty shownLine means that the reply adds no text of its own: the success line then
        // stands next to last, even where the reply could not be decoded.
        if (!c.shownLine.empty())
            EXPECT_EQ(lines[lines.size() - 2], c.shownLine);
        else
            EXPECT_EQ(lines[lines.size() - 2], text(TextId::NETTESTSUCCESS));
        if (c.logLine) {
            EXPECT_NE(logText().find(c.logLine), std::string::npos);
        }
        wizard.bFinished = true;
        step();
    }
}

TEST_F(NetworkWizardTest, AFailedTestLetsThePlayerGoOnToTheSpeedTest)
{
    useHost(HttpTestServer::refusingHost());
    auto& wizard = show(new ContextNetworkWizard1);
    press(*wizard.nextButton);
    finishRequest(wizard);
    const auto lines = linesOf(wizard);
    ASSERT_GE(lines.size(), 3u);
    // Only the first 17 characters, the length of "Could not connect", are compared, so the rest
    // of the line may vary.
    EXPECT_EQ(lines[lines.size() - 3].substr(0, 17), u"Could not connect");
    EXPECT_EQ(lines.back(), text(TextId::NETTESTFAIL1));
    EXPECT_FALSE(wizard.nextButton->bDisabled);
    press(*wizard.nextButton);
    step();
    EXPECT_NE(dynamic_cast<ContextNetworkWizard2*>(stack().back()), nullptr);
}

TEST_F(NetworkWizardTest, TheFirstNextOfAFullScreenGameOnlyLeavesFullScreenAndClosingReturnsToIt)
{
    game->configuration.bFullScreen = true;
    game->configuration.bNetworkConfigured = false;
    auto& wizard = show(new ContextNetworkWizard1);
    EXPECT_TRUE(wizard.bRunOnDesktop);
    press(*wizard.nextButton);
    EXPECT_FALSE(game->configuration.bFullScreen);
    // No request yet: the first press was spent on leaving full screen, and the second one sends
    // it.
    EXPECT_EQ(wizard.request, nullptr);
    press(*wizard.nextButton);
    EXPECT_NE(wizard.request, nullptr);
    finishRequest(wizard);
    wizard.bFinished = true;
    step();
    EXPECT_TRUE(game->configuration.bFullScreen);
}

TEST_F(NetworkWizardTest, TheSpeedTestPassesAtTwentyFramesPerSecondAndStopsBelow)
{
    for (const double rate : {20.0, 19.9}) {
        SCOPED_TRACE(rate);
        engine->framesPerSecond = rate;
        auto& speed = show(new ContextNetworkWizard2);
        // The bound of 240 steps keeps a bar that never hides from hanging the test; the check
        // after the loop fails instead.
        for (int i = 0; i < 4 * 60 && !speed.progressBar->bHidden; ++i)
            step();
        EXPECT_TRUE(speed.progressBar->bHidden);
        // 20.0 is the lowest rate that passes, so the limit itself counts as fast enough and 19.9
        // does not.
        EXPECT_EQ(speed.nextButton->bDisabled, rate < 20);
        EXPECT_EQ(linesOf(speed).back(), text(rate < 20 ? TextId::FAILED : TextId::SUCCESS));
        speed.bFinished = true;
        step();
    }
}

TEST_F(NetworkWizardTest, AConnectionTypeSetsTheMaximumPlayers)
{
    show(new ContextNetworkWizard3);
    // The list ends with type 0 again to show that the maximum also goes down, from 4 back to 2.
    for (const auto& [type, players] : {std::pair{0, 2}, {1, 3}, {2, 4}, {3, 4}, {0, 2}}) {
        game->configuration.connectionType = type;
        step();
        EXPECT_EQ(game->configuration.maxPlayers, players);
    }
    // Type 0 is still set and stands for 2 players, yet the 3 survives a step: the maximum is
    // written when the type changes, not on each step, so a player's own choice is kept.
    game->configuration.maxPlayers = 3;
    step();
    EXPECT_EQ(game->configuration.maxPlayers, 3);
}

TEST_F(NetworkWizardTest, FinishWaitsForALocationAndThenMarksTheNetworkConfigured)
{
    // With this direction the screen counts the location as not chosen, and its next button starts
    // disabled.
    game->configuration.countryDirection = {0, 0, -1};
    game->configuration.bNetworkConfigured = false;
    auto& location = show(new ContextNetworkWizard4);
    EXPECT_TRUE(location.nextButton->bDisabled);
    // A quarter of the map's width at height 0 must give a direction along x, with nothing left of
    // the z of -1 set above.
    location.chooseMapPoint(location.worldMap->pSkin->width / 4, 0);
    step();
    const auto& direction = game->configuration.countryDirection;
    EXPECT_NEAR(direction[0], 1, 1e-5);
    EXPECT_NEAR(direction[2], 0, 1e-5);
    EXPECT_FALSE(location.nextButton->bDisabled);
    press(*location.nextButton);
    EXPECT_TRUE(game->configuration.bNetworkConfigured);
}

}  // namespace
