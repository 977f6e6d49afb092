#pragma once

#include "engine/media/Context.h"

#include <memory>
#include <string>

// The bar at the bottom of a network game in which a player types a chat
// line: Enter sends it to every player, Escape throws it away. It is not on
// the screen stack: the game's root opens, ticks and draws it.
class ContextChatInput : public Context {
public:
    static constexpr int MAX_CHARACTERS = 25;
    static constexpr int KEY_ENTER = 28;
    static constexpr int KEY_ESCAPE = 1;

    ContextChatInput();

    void tickContents(double time, double dt) override;

    std::u16string message;

private:
    void send();
};

// The chat bar of one game display: opened when the chat key is released in
// a game over the network, deleted in the tick in which it finished.
class ChatBar {
public:
    // Only games over the network chat.
    void tick(double time, double dt, int gameType);
    void render();

    std::unique_ptr<ContextChatInput> input;
};
