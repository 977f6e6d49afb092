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
#include "harness/HeadlessGame.h"

namespace {

constexpr char16_t BACKSPACE = 8;

class FeedbackOverlayTest : public WebServiceTest {
protected:
    OverlayFeedback& showOverlay()
    {
        const RuntimeClass* record = RuntimeClassManager::getInstance()->findById(OverlayFeedback::CLASS_ID);
        EXPECT_NE(record, nullptr);
        auto* overlay = dynamic_cast<OverlayFeedback*>(record->factory());
        EXPECT_NE(overlay, nullptr);
        overlay->bOwned = true;
        return show(overlay);
    }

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

    void sendAndWait(OverlayFeedback& overlay)
    {
        press(*overlay.sendButton);
        ASSERT_NE(overlay.upload, nullptr);
        waitForEnd(*overlay.upload);
        step();
    }
};

TEST_F(FeedbackOverlayTest, TypingKeepsToTheAllowedCharactersAndShowsACursor)
{
    auto& overlay = showOverlay();
    EXPECT_EQ(overlay.textBox->firstChild, nullptr);
    typeText(std::u16string(u"~`") + BACKSPACE);
    EXPECT_EQ(overlay.comment, u"");
    EXPECT_EQ(overlay.textBox->firstChild, nullptr) << "nothing changed the comment yet";

    typeText(u"Hi there!\u00e9");
    EXPECT_EQ(overlay.comment, u"Hi there!");
    EXPECT_EQ(shownText(overlay), u"Hi there!_");

    typeText(std::u16string(9, BACKSPACE));
    EXPECT_EQ(overlay.comment, u"");
    EXPECT_EQ(shownText(overlay), u"_");
    auto* cursor = static_cast<TextLabel*>(overlay.textBox->firstChild);
    EXPECT_EQ(cursor->position.x, -300);
    EXPECT_EQ(cursor->position.y, 250);
}

TEST_F(FeedbackOverlayTest, SendingPostsTheScreenshotAndTrafficAndShowsTheOutcome)
{
    game->configuration.installationId = 42;
    writeFile(getNetTrafficFilePath(), "traffic");
    const struct {
        int status;
        std::u16string shown;
    } cases[] = {{200, u"Thank you!"}, {500, u"Sending failed: Failed with HTTP status code 500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.setAnswer("/qz5/betacommentupload.php", {c.status, "ok"});
        auto& overlay = showOverlay();
        typeText(u"Bug");
        sendAndWait(overlay);
        EXPECT_EQ(overlay.panel->title, c.shown);
        EXPECT_TRUE(overlay.bFinished);
        step();
    }
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    const std::string& body = received[0].body;
    EXPECT_EQ(received[0].path, "/qz5/betacommentupload.php");
    EXPECT_EQ(partOf(body, "id"), "0000002a");
    EXPECT_EQ(partOf(body, "netTraffic"), "traffic");
    EXPECT_NE(body.find("name=\"screenshot\"; filename=\"W000.Kestrov.4.22.betacomment.jpg\""), std::string::npos);
    EXPECT_NE(body.find("name=\"netTraffic\"; filename=\"W000.Kestrov.4.22.net\""), std::string::npos);
    EXPECT_EQ(partOf(body, "screenshot"),
              readFileBytes(wideToUtf8(getUserFolder()) + "W000.Kestrov.4.22.betacomment.jpg"));
}

TEST_F(FeedbackOverlayTest, ClosingWhileSendingCancelsTheUpload)
{
    server.setAnswer("/qz5/betacommentupload.php", {200, "", true});
    engine->userSettings->setInt(3600 * 1000, u"WebServices", u"totalTimeoutMs");
    auto& overlay = showOverlay();
    press(*overlay.sendButton);
    ASSERT_NE(overlay.upload, nullptr);
    EXPECT_EQ(overlay.upload->getState(), HttpRequest::RUNNING);
    overlay.bFinished = true;
    step();
    EXPECT_NE(stack().back(), &overlay);
}

// The form works with the mouse alone, so the pointer is drawn over it.
TEST_F(FeedbackOverlayTest, ThePointerIsDrawnOverTheForm)
{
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
    game.input(0).holdKey(KEY_ESCAPE);
    game.step();
    game.input(0).releaseKey(KEY_ESCAPE);
    game.step(5);
    EXPECT_EQ(HeadlessGame::rootOf(game.host())->contextOverlay, nullptr);
    EXPECT_EQ(game.runInAgreement(2), "");
}

}  // namespace
