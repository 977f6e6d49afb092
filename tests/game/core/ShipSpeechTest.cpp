/*
 * Checks a ship's speech in running games that hold both a host and a client. A test acts on the
 * host inside a RoleScope, steps some frames so that the effect can reach the client, then looks
 * at the ships of both roles. The validity test instead asks the client's ship directly, with no
 * frame in between.
 */
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "game/effects/SpeechBubble.h"
#include "game/frontend/SoloGameFixture.h"

#include <string>

namespace {

using State = GameController::State;

class ShipSpeechTest : public SoloGameTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already set there.
    ShipSpeechTest() { bAllowWingman = true; }
};

TEST_F(ShipSpeechTest, TheShipCallsTheWingmanInWhenTheSecondStarSystemBegins)
{
    for (int frame = 0; frame < 60 * 60 && hostController().state != State::STATE_WAVE_RUNNING; ++frame)
        step();
    ASSERT_EQ(hostController().state, State::STATE_WAVE_RUNNING);
    {
        RoleScope scope(*solo->server);
        // Waves count from 0, so with ten to a system this is wave 10, the first of the second. It
        // is set before the banner state is entered, which then starts at that wave.
        hostController().rpc_local_setWave(GameController::WAVES_PER_PLANET);
        hostController().rpc_local_gotoState(State::STATE_CHAPTER_BANNER, 0);
    }
    step(3);

    EXPECT_NE(hostController().getWingman(), nullptr);
    EXPECT_EQ(soloShipOf(*solo->server)->speech, nullptr) << "the host shows nothing";
    const SpeechBubble* speech = soloShipOf(*solo->client)->speech.get();
    ASSERT_NE(speech, nullptr);
    // Three frames take 0.05 seconds, within the tolerance.
    EXPECT_NEAR(speech->remainingTime, 3.0, 0.1);
    // The expected text is laid out in a bubble of its own, and equal frame sizes stand for equal
    // text.
    SpeechBubble expected(speech->owner, false);
    expected.setText(0, engine->language->getText(TextId::BUBBLECOVERME), 3.0);
    EXPECT_EQ(speech->frameWidth, expected.frameWidth);
    EXPECT_EQ(speech->frameHeight, expected.frameHeight);

    step(3 * 60);
    EXPECT_LE(speech->remainingTime, 0) << "said for three seconds";
}

// A peer's speech names a text of the table or brings at most 256 bytes.
TEST_F(ShipSpeechTest, RefusesSpeechOutsideTheTextsAndTheLength)
{
    const PlayerObject& ship = *soloShipOf(*solo->client);
    // U+00E9 takes two bytes in UTF-8 and UTF-16 alike: 128 make 256 and pass, 129 make 258. The
    // ids -1 and TEXT_ID_COUNT lie just outside the table.
    const struct {
        int32_t textId;
        std::u16string text;
        bool bValid;
    } cases[] = {
        {int32_t(TextId::BUBBLECOVERME), u"", true},
        {0, std::u16string(128, u'\u00E9'), true},
        {0, std::u16string(129, u'\u00E9'), false},
        {-1, u"", false},
        {TEXT_ID_COUNT, u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ship.isValidSpeech(c.textId, c.text, 1.0f), c.bValid) << c.textId << " " << c.text.size();
}

// Two players at one keyboard play no game of one player: a wave's speech
// is said by neither ship, on the host or the screen, and the game plays on.
class TwoAtOneKeyboardSpeechTest : public MenuTest {};

TEST_F(TwoAtOneKeyboardSpeechTest, AWavesSpeechIsSaidByNeitherShip)
{
    auto* pair = new ContextNetManager(NetHost::GAME_TWO_PLAYERS, false, false);
    screens().push(pair);
    const auto bothAlive = [&] {
        const MyRootObject* root = HeadlessGame::rootOf(*pair->client);
        if (!root || root->listPlayers().size() != 2)
            return false;
        for (const PlayerInfo* player : root->listPlayers())
            if (!player->getShip() || player->getShip()->state != PlayerObject::STATE_ALIVE)
                return false;
        return true;
    };
    for (int frame = 0; frame < 60 * 60 && !bothAlive(); ++frame)
        stepPastStory(pair->client);
    // The checks below use getShip() without a null test and rely on this.
    ASSERT_TRUE(bothAlive());
    {
        RoleScope scope(*pair->server);
        HeadlessGame::rootOf(*pair->server)->gameController->showSpeech(int32_t(TextId::BUBBLEHARD), u"", 2.0);
    }
    // Half a second, so a two-second speech would still be showing.
    step(30);
    for (const NetRole* peer : {static_cast<NetRole*>(pair->server), static_cast<NetRole*>(pair->client)}) {
        for (const PlayerInfo* player : HeadlessGame::rootOf(*peer)->listPlayers())
            EXPECT_EQ(player->getShip()->speech, nullptr);
    }
    EXPECT_TRUE(bothAlive());
    EXPECT_EQ(pair->client->quitReason, NetRole::QUIT_NONE);
}

}  // namespace
