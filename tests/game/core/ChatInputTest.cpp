#include "engine/net/NetHost.h"
#include "game/records/Global.h"
#include "game/core/ContextChatInput.h"
#include "game/menu/MenuFixture.h"

#include <string>

namespace {

constexpr int KEY_T = 20;

// The chat bar as a game display drives it: ticked once per frame with the
// game's type.
class ChatInputTest : public MenuTest {
protected:
    void frame(int gameType)
    {
        step();
        bar.tick(0, 1.0 / 60, gameType);
    }

    void tapKey(int code, int gameType)
    {
        script.holdKey(code);
        frame(gameType);
        script.releaseKey(code);
        frame(gameType);
    }

    void typeText(std::u16string_view text)
    {
        for (const char16_t c : text) {
            script.type(c);
            frame(NetHost::GAME_LAN);
        }
    }

    ChatBar bar;
};

TEST_F(ChatInputTest, TheChatKeyOpensTheBarOnReleaseInNetworkGamesOnly)
{
    for (const int solo : {int(NetHost::GAME_LOCAL), int(NetHost::GAME_TWO_PLAYERS), int(NetHost::GAME_PLAYBACK)}) {
        tapKey(KEY_T, solo);
        EXPECT_EQ(bar.input, nullptr) << solo;
    }
    script.holdKey(KEY_T);
    for (int i = 0; i < 5; ++i)
        frame(NetHost::GAME_INTERNET);
    EXPECT_EQ(bar.input, nullptr) << "holding the key opens nothing";
    script.releaseKey(KEY_T);
    frame(NetHost::GAME_INTERNET);
    EXPECT_NE(bar.input, nullptr);
}

TEST_F(ChatInputTest, TheLineStopsAtTwentyFiveCharactersAndEnterOrEscapeCloseTheBar)
{
    for (const int closing : {ContextChatInput::KEY_ENTER, ContextChatInput::KEY_ESCAPE}) {
        tapKey(KEY_T, NetHost::GAME_LAN);
        ASSERT_NE(bar.input, nullptr);
        typeText(std::u16string(30, u'a'));
        EXPECT_EQ(bar.input->message.size(), 25u);
        // Without a player of this peer nothing can be sent; the bar closes
        // all the same.
        tapKey(closing, NetHost::GAME_LAN);
        EXPECT_EQ(bar.input, nullptr) << closing;
    }
}

}  // namespace
