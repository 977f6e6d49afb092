/*
 * Builds the pause menu's widgets, then polls its two buttons on each tick and turns a press into
 * a finished overlay or a quit reason on the network role. The first entry saves the pointer's
 * place and the input mode, which a finished leave uses to put the pointer back. Drawing runs from
 * back to front: the game, the menu, the local pointer, then the other players' pointers with
 * their names.
 */
#include "game/core/OverlayPause.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRole.h"
#include "engine/media/Skin.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/menu/MenuPanel.h"
#include "game/menu/MenuValueItems.h"

OXA_REGISTER_CLASS_ID(OverlayPause, 0x058a88f5, ContextOverlay);

namespace {

constexpr float PANEL_SIZE = 384;
constexpr float MUTE_BOX_X = -103;
constexpr float NAME_OFFSET_X = 35;
constexpr float NAME_OFFSET_Y = -30;
// Left edge at the point, text standing on it.
constexpr int NAME_PRINT_FLAGS = 0x203;

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

// The cast is unchecked, so THEROLE must be set and be a NetRole whenever the overlay ticks a quit
// or draws.
NetRole& currentRole()
{
    return *static_cast<NetRole*>(THEROLE);
}

}  // namespace

OverlayPause::OverlayPause()
{
    // Without game data both button pointers stay null, which is why the tick tests them;
    // buildMenu itself relies on GLOBAL being set.
    if (GLOBAL && GLOBAL->hasGameData())
        buildMenu();
}

void OverlayPause::buildMenu()
{
    const auto spacing = float(itemSpacing);
    addChild(new MenuPanel({0, 0, 0}, PANEL_SIZE, PANEL_SIZE - spacing, false, text(TextId::PAUSED)));
    resumeButton = new MenuButton({0, spacing, 0}, text(TextId::RESUME), text(TextId::RESUMEHINT));
    addItem(resumeButton);
    quitButton = new MenuButton({0, 0, 0}, text(TextId::QUITGAME), text(TextId::QUITGAMEHINT));
    addItem(quitButton);
    // With a spacing of s the rows stand at s, 0 and -2s, so the place at -s stays empty between
    // quit and this box.
    auto* mute = new MenuSettingsCheckBox({MUTE_BOX_X, -2 * spacing, 0}, &GLOBAL->configuration.bMuteAudio,
                                          text(TextId::MUTEAUDIO), text(TextId::MUTEAUDIOHINT));
    mute->captionLocation = MenuLayoutDirection::anchorEnd;
    addItem(mute);
    // Read every frame while the menu lives: no peer's deletion may end
    // them before it.
    objectParts::hold(*this, {resumeButton, quitButton});
}

void OverlayPause::enter(bool bFirst)
{
    // A later entry must not save again, or the place the pointer took in the menu would replace
    // the one from the game.
    if (bFirst) {
        savedPointerPosition = OXA->input->pointerPosition;
        savedInputMode = OXA->input->inputMode;
    }
    ContextOverlay::enter(bFirst);
}

// The pointer goes back to where it was when the game paused, so the ship
// does not steer towards the menu's buttons.
void OverlayPause::leave(bool bLeaveFinished)
{
    ContextOverlay::leave(bLeaveFinished);
    // An unfinished leave keeps the saved place for the finished one; with touch there is no
    // pointer to put back.
    if (!bLeaveFinished || savedInputMode == OxaInput::INPUT_TOUCH)
        return;
    OXA->input->setPointerPosition(savedPointerPosition.x, savedPointerPosition.y, savedPointerPosition.z);
    if (GLOBAL && GLOBAL->contextManager)
        GLOBAL->contextManager->pointerLayer->updateMousePosition();
}

// A quit pressed at once is the key that opened the menu going on: dropped.
void OverlayPause::tickContents(double time, double dt)
{
    ContextOverlay::tickContents(time, dt);
    if (resumeButton && resumeButton->activated) {
        resumeButton->activated = false;
        bFinished = true;
    }
    if (quitButton && quitButton->activated) {
        // Cleared before the age test, so an early press is used up instead of taking effect once
        // the overlay is old enough. Quitting only records the reason and does not finish the
        // overlay here.
        quitButton->activated = false;
        if (timeInState > minimumAge)
            currentRole().quitReason = NetRole::QUIT_USER;
    }
}

void OverlayPause::drawContents()
{
    if (GameController* controller = GameController::current())
        controller->render();
    ContextOverlay::drawContents();
    if (GLOBAL && GLOBAL->contextManager)
        GLOBAL->contextManager->pointerLayer->render();
    if (showsPointers(currentRole().gameType))
        drawPointers();
}

bool OverlayPause::showsPointers(int gameType)
{
    return gameType != NetRole::GAME_LOCAL && gameType != NetRole::GAME_TWO_PLAYERS;
}

// In a playback every player is someone else.
void OverlayPause::drawPointers()
{
    const NetRole& role = currentRole();
    for (const PlayerInfo* player : static_cast<MyRootObject*>(role.root)->listPlayers()) {
        // Outside a playback, players owned by this host are skipped, as their pointer is the
        // local one drawn already.
        if (role.gameType == NetRole::GAME_PLAYBACK || int32_t(player->ownerHostUID) != role.hostUID)
            drawPointer(*player);
    }
}

void OverlayPause::drawPointer(const PlayerInfo& player)
{
    if (!GLOBAL)
        return;
    const Vec3 at = player.replicatedTarget;
    Renderable pointer;
    pointer.pSkin = static_cast<Skin*>(OXA->resourceManager->find(true, u"mousePointer:0"));
    pointer.position = at;
    pointer.updateVisuals();
    pointer.render();
    // A pointer at (100, 200) gets its name at (135, 170), in the player's colour.
    GLOBAL->fontSmall->drawText(at.x + NAME_OFFSET_X, at.y + NAME_OFFSET_Y, at.z, PlayerInfo::playerID2color(player.playerID),
                                NAME_PRINT_FLAGS, player.playerName);
}
