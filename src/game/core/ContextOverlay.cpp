#include "game/core/ContextOverlay.h"

#include "engine/app/Oxa.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRole.h"
#include "game/records/GameConfiguration.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInput.h"
#include "game/records/Global.h"

OXA_REGISTER_CLASS_ID(ContextOverlay, 0x7ECAA5E7, ContextMenu);

bool ContextOverlay::wasMenuKeyPressed()
{
    const OxaInput* input = OXA_MEDIA->input.get();
    if (!input)
        return false;
    if (input->wasKeyPressed(MyRootObject::KEY_ESCAPE))
        return true;
    for (const int32_t code : playerSettings().padBindings[GameConfigurationFields::PAD_MENU]) {
        if (code > 0 && code < OxaInput::INPUT_CODE_COUNT && input->wasKeyPressed(code))
            return true;
    }
    return false;
}

// Escape belongs to the chat line while it is open.
bool ContextOverlay::isChatOpen()
{
    const auto* root = THEROLE ? dynamic_cast<const MyRootObject*>(THEROLE->root) : nullptr;
    return root && root->chatBar.input;
}

// A newly opened overlay is entered when the root takes it, after this.
void ContextOverlay::netPostInitialState()
{
    const auto* root = dynamic_cast<const MyRootObject*>(THEROLE->root);
    if (THEROLE->isClient() && root && root->contextOverlay == this)
        enter(true);
}

// Requests go to the host only with a network tick; a request made too
// early is forgotten.
void ContextOverlay::tickContents(double time, double dt)
{
    ContextMenu::tickContents(time, dt);
    if (!isChatOpen() && wasMenuKeyPressed())
        bCloseRequested = true;
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    if (!role || !role->bTicked || !(bFinished || bCloseRequested))
        return;
    if (timeInState > minimumAge) {
        static_cast<MyRootObject*>(THEROLE->root)->rpc_server_closeOverlay(objectUID);
        return;
    }
    bFinished = false;
    bCloseRequested = false;
}
