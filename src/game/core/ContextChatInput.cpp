/*
 * Opens a one-line chat entry in network games and sends what was typed. ChatBar::tick() creates
 * the ContextChatInput, ticks it and deletes it once bFinished is set, so render() draws only
 * while one exists. The edit box and send() share the message string.
 */
#include "game/core/ContextChatInput.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetHost.h"
#include "engine/object/ObjectRegistry.h"
#include "game/records/Global.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/menu/MenuEditBox.h"
#include "game/menu/MenuPanel.h"

namespace {

constexpr float PANEL_SIDE_MARGIN = 100;
constexpr float PANEL_HEIGHT = 140;
constexpr float EDIT_BOX_X = 75;
constexpr float EDIT_BOX_RISE = 30;

}  // namespace

ContextChatInput::ContextChatInput()
{
    // The origin is the screen's centre with y upwards: a virtual height of 600 puts bottom at
    // -300 and the edit box at -270.
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    const float bottom = -float(graphics.virtualHeight) / 2;
    addChild(new MenuPanel({0, bottom, 0}, float(graphics.virtualWidth) - PANEL_SIDE_MARGIN, PANEL_HEIGHT, false,
                           u""));
    auto* box = new MenuEditBox({EDIT_BOX_X, bottom + EDIT_BOX_RISE, 0}, &message, MAX_CHARACTERS,
                                OXA->language->getText(TextId::SENDCHATMESSAGE), u"");
    box->bForceHover = true;
    box->setWidth(graphics.virtualWidth / 2);
    addChild(box);
}

void ContextChatInput::tickContents(double t, double step)
{
    Context::tickContents(t, step);
    const OxaInput& keys = *OXA->input;
    // Enter closes the bar even when nothing is sent; if both keys are released in one tick, the
    // message still goes out.
    if (keys.wasKeyReleased(KEY_ENTER)) {
        send();
        bFinished = true;
    }
    if (keys.wasKeyReleased(KEY_ESCAPE))
        bFinished = true;
}

void ContextChatInput::send()
{
    if (message.empty())
        return;
    // Without a role, a MyRootObject root or a local player the message is dropped silently.
    auto* root = THEROLE ? dynamic_cast<MyRootObject*>(THEROLE->root) : nullptr;
    if (PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr)
        player->rpc_local_sendChatMessage(message);
}

void ChatBar::tick(double time, double dt, int gameType)
{
    if (gameType != NetHost::GAME_LAN && gameType != NetHost::GAME_INTERNET)
        return;
    if (!input && OXA->input->wasKeyReleased(GLOBAL->configuration.chatKey))
        input = std::make_unique<ContextChatInput>();
    if (!input)
        return;
    // A newly opened input gets its first tick in the same call.
    input->tick(time, dt);
    if (input->bFinished)
        input.reset();
}

void ChatBar::render()
{
    if (input)
        input->render();
}
