#pragma once

#include "game/core/ContextOverlay.h"
#include "game/core/GameController.h"

#include <cstdint>

class CutsceneScene;

// The story told when a game enters a star system: the host opens it with
// the stack id of that system (1 to 12) and every client plays the stack's
// scenes one after the other over the frozen game, then asks the host to
// close it. Fire skips the scene playing; the menu key ends the whole
// stack. The campaign's end opens the ending stack, which holds no scene:
// the game ends behind it.
class OverlayStack : public ContextOverlay {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FIRST_STACK = GameController::FIRST_STORY;
    static constexpr int32_t LAST_STACK = GameController::LAST_STORY;
    static constexpr int32_t ENDING_STACK = GameController::ENDING_STORY;

    OverlayStack();
    ~OverlayStack() override;

    void netSerializeContents(Packet& packet) override;
    // Builds the stack's scenes on a client; the host plays none.
    void netPostReplicate() override;
    void leave(bool bFinished) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    void local_setStackId(int32_t id);
    bool isValidStackId(int32_t id) const { return id >= FIRST_STACK && id <= ENDING_STACK; }
    OXA_RPC(OverlayStack, local_setStackId, RPC::EVERY_PEER, &OverlayStack::isValidStackId)

    CutsceneScene* headScene() const;

    int32_t stackId = 0;
    // The scene ticked last, to notice a new head; not owned.
    CutsceneScene* currentScene = nullptr;
    // The scenes in playing order, owned; the first one plays.
    OxaBase scenes;

private:
    void buildScenes();
    // A pointer contact or a primary-fire binding of either player let go
    // in this frame.
    static bool wasSkipReleased();
};
