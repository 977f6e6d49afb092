/*
 * Checks the feedback overlay from three sides: as a form on its own, on a networked game's peer
 * without the game's data, and inside a running solo game. The overlay is made through the class
 * registry by its id. In a game the host registers it and sends it by RPC, and the client's own
 * root then holds the copy that is worked with. Uploads run beside the game, so the tests have the
 * server hold its answer back, check that the box has already closed, and only then release it.
 */
#include "engine/app/ContextManager.h"
#include "engine/base/GameServices.h"
#include "engine/media/OxaInput.h"
#include "engine/object/RuntimeClass.h"
#include "game/records/GameUtil.h"
#include "game/effects/TextLabel.h"
#include "game/menu/MenuPanel.h"
#include "game/frontend/OverlayFeedback.h"
#include "game/frontend/WebServiceFixture.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/frontend/SoloGameFixture.h"
#include "harness/HeadlessGame.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr char16_t BACKSPACE = 8;

class FeedbackOverlayTest : public WebServiceTest {
protected:
    // The checks here are EXPECTs because an ASSERT returns without a value, which a function
    // returning a reference cannot do.
    OverlayFeedback& showOverlay()
    {
        const RuntimeClass* record = RuntimeClassManager::getInstance()->findById(OverlayFeedback::CLASS_ID);
        EXPECT_NE(record, nullptr);
        auto* overlay = dynamic_cast<OverlayFeedback*>(record->factory());
        EXPECT_NE(overlay, nullptr);
        overlay->bOwned = true;
        return show(overlay);
    }

    // The input holds a single character, so each key needs a step of its own. It is cleared by
    // hand afterwards, else a later step could take the same key again.
    void typeText(const std::u16string& keys)
    {
        for (const char16_t key : keys) {
            script.type(key);
            step();
            engine->input->character = 0;
        }
    }

    // The texts of the comment's labels, in order.
    static std::u16string shownText(const OverlayFeedback& overlay)
    {
        std::u16string shown;
        for (BasicLink* child = overlay.textBox->firstChild; child; child = child->next)
            shown += static_cast<TextLabel*>(child)->text;
        return shown;
    }

};

// The requests the service has taken, once it has taken the count asked.
std::vector<HttpTestServer::Received> receivedOnce(const HttpTestServer& server, size_t count)
{
    // Requests arrive on the server's own time, so this polls for up to 20 seconds. On giving up
    // it returns what there is, which may be fewer than asked; callers must check the size.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.received().size() < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return server.received();
}

TEST_F(FeedbackOverlayTest, TypingKeepsToTheAllowedCharactersAndShowsACursor)
{
    auto& overlay = showOverlay();
    EXPECT_EQ(overlay.textBox->firstChild, nullptr);
    // Neither character is allowed, and BACKSPACE on an empty comment has nothing to remove, so
    // the box stays without labels, even without a cursor.
    typeText(std::u16string(u"~`") + BACKSPACE);
    EXPECT_EQ(overlay.comment, u"");
    EXPECT_EQ(overlay.textBox->firstChild, nullptr) << "nothing changed the comment yet";

    // The accented letter at the end is dropped, and the cursor is drawn as an underscore after
    // the last character kept.
    typeText(u"Hi there!\u00e9");
    EXPECT_EQ(overlay.comment, u"Hi there!");
    EXPECT_EQ(shownText(overlay), u"Hi there!_");

    // Nine presses for the nine characters of "Hi there!". Unlike the fresh box, one that has been
    // emptied keeps its cursor.
    typeText(std::u16string(9, BACKSPACE));
    EXPECT_EQ(overlay.comment, u"");
    EXPECT_EQ(shownText(overlay), u"_");
    auto* cursor = static_cast<TextLabel*>(overlay.textBox->firstChild);
    EXPECT_EQ(cursor->position.x, -300);
    EXPECT_EQ(cursor->position.y, 250);
}

// Sending closes the box at once: the game goes on while the upload runs.
TEST_F(FeedbackOverlayTest, SendingPostsTheScreenshotAndTrafficAndClosesTheBox)
{
    // Sent as eight lower-case hexadecimal digits: 42 is 0x2a, so the id part reads 0000002a.
    game->configuration.installationId = 42;
    writeFile(getNetTrafficFilePath(), "traffic");
    // The answer is held until releaseHung, so the upload cannot have ended when bFinished is
    // checked below.
    server.setAnswer("/qz5/betacommentupload.php", {200, "", true});
    auto& overlay = showOverlay();
    typeText(u"Bug");
    press(*overlay.sendButton);
    EXPECT_TRUE(overlay.bFinished) << "closed while the upload still runs";
    const auto received = receivedOnce(server, 1);
    ASSERT_EQ(received.size(), 1u);
    server.releaseHung();
    const std::string& body = received[0].body;
    EXPECT_EQ(received[0].path, "/qz5/betacommentupload.php");
    EXPECT_EQ(partOf(body, "id"), "0000002a");
    EXPECT_EQ(partOf(body, "netTraffic"), "traffic");
    EXPECT_NE(body.find("name=\"screenshot\"; filename=\"W000.Kestrov.4.22.betacomment.jpg\""), std::string::npos);
    EXPECT_NE(body.find("name=\"netTraffic\"; filename=\"W000.Kestrov.4.22.net\""), std::string::npos);
    EXPECT_EQ(partOf(body, "screenshot"),
              readFileBytes(wideToUtf8(getUserFolder()) + "W000.Kestrov.4.22.betacomment.jpg"));
}

// The form works with the mouse alone, so the pointer is drawn over it.
TEST_F(FeedbackOverlayTest, ThePointerIsDrawnOverTheForm)
{
    // Stands in the pointer layer and counts its draws, so a count of 1 shows that drawing the
    // form draws that layer too, and just once.
    struct Probe : OxaBase {
        void render() override { ++renders; }
        int renders = 0;
    };
    auto& overlay = showOverlay();
    Context& pointerLayer = *game->contextManager->pointerLayer;
    auto* probe = new Probe;
    pointerLayer.addChild(probe);
    overlay.drawContents();
    EXPECT_EQ(probe->renders, 1);
    // Taken out before it is deleted, else the layer would keep a link to freed memory.
    pointerLayer.removeChild(probe);
    delete probe;
}

// A peer without the game's data (a headless one) takes the overlay a host
// opens without its widgets, and the menu key closes it.
TEST(FeedbackOverlayGameTest, APeerWithoutTheDataTakesTheOverlayAndClosesIt)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    {
        // Registering and the RPC must happen in the host's role; the block ends that role before
        // the game is stepped.
        RoleScope scope(game.host());
        auto* overlay = dynamic_cast<ContextOverlay*>(
            RuntimeClassManager::getInstance()->findById(OverlayFeedback::CLASS_ID)->factory());
        ASSERT_NE(overlay, nullptr);
        GameController::registerNew(overlay);
        HeadlessGame::rootOf(game.host())->rpc_local_setContextOverlay(overlay);
    }
    game.step(20);
    ASSERT_NE(HeadlessGame::rootOf(game.client(0))->contextOverlay, nullptr);
    constexpr int KEY_ESCAPE = 1;
    // The key is pressed at the client, yet the check below looks at the host's root: closing has
    // to travel back over the network.
    game.input(0).holdKey(KEY_ESCAPE);
    game.step();
    game.input(0).releaseKey(KEY_ESCAPE);
    game.step(5);
    EXPECT_EQ(HeadlessGame::rootOf(game.host())->contextOverlay, nullptr);
    EXPECT_EQ(game.runInAgreement(2), "");
}

// In a game the box closes as the comment goes, so nobody waits on the
// upload; the sender's head-up display then tells how the upload ended.
class FeedbackInGameTest : public SoloGameTest {
protected:
    void SetUp() override
    {
        SoloGameTest::SetUp();
        engine->userSettings->setString(u"WebServices", u"host", server.host());
        engine->userSettings->setInt(3600 * 1000, u"WebServices", u"totalTimeoutMs");
    }

    MyRootObject& root(NetRole& role) { return *HeadlessGame::rootOf(role); }

    // Opens the overlay on the server and, after five steps for the RPC to arrive, returns the
    // client's own copy. The result is null when the client has no such overlay, so callers must
    // check it.
    OverlayFeedback* openOverlay()
    {
        {
            RoleScope scope(*solo->server);
            auto* overlay = dynamic_cast<ContextOverlay*>(
                RuntimeClassManager::getInstance()->findById(OverlayFeedback::CLASS_ID)->factory());
            GameController::registerNew(overlay);
            root(*solo->server).rpc_local_setContextOverlay(overlay);
        }
        step(5);
        return dynamic_cast<OverlayFeedback*>(root(*solo->client).contextOverlay);
    }

    bool shows(const std::u16string& text)
    {
        for (const auto& line : root(*solo->client).gameController->messageLines)
            if (line.text == text)
                return true;
        return false;
    }

    HttpTestServer server;
};

TEST_F(FeedbackInGameTest, TheBoxClosesAsTheCommentGoesAndTheDisplayTellsHowTheUploadEnded)
{
    const struct {
        int status;
        std::u16string shown;
    } cases[] = {{200, u"Thank you!"}, {500, u"Sending failed: Failed with HTTP status code 500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.setAnswer("/qz5/betacommentupload.php", {c.status, "", true});
        OverlayFeedback* overlay = openOverlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(overlay->sendButton, nullptr);
        // The server keeps the requests of earlier cases, so the first case waits for one request
        // and the second for two.
        const size_t sent = server.received().size() + 1;
        overlay->sendButton->activate();
        step(5);
        EXPECT_EQ(root(*solo->server).contextOverlay, nullptr) << "the game goes on while the upload runs";
        // The request must be at the server before the next check; otherwise the missing message
        // would prove nothing about a running upload.
        ASSERT_EQ(receivedOnce(server, sent).size(), sent);
        step(5);
        EXPECT_FALSE(shows(c.shown)) << "nothing is told before the upload ends";
        server.releaseHung();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The upload ends in real time but the message appears only as the game is stepped, so the
        // loop does both in turn.
        while (!shows(c.shown) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            step();
        }
        EXPECT_TRUE(shows(c.shown));
    }
}

}  // namespace
