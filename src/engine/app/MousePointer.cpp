/*
 * Moves the pointer to the current screen's mouse position at each tick and picks its frame from a
 * press blend, which rises while contact 0 or 1 is down and falls otherwise. The texture found in
 * the constructor must outlive the pointer, as tick reads its skins every time.
 */
#include "engine/app/MousePointer.h"

#include "engine/app/Oxa.h"
#include "engine/media/Context.h"
#include "engine/media/ContextInput.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>

namespace {

constexpr int TOUCH_MODE = 2;

}  // namespace

MousePointer::MousePointer()
    : pointerTexture(static_cast<Texture*>(OXA->resourceManager->find(true, u"mousePointer")))
{
    showSkin(0);
}

void MousePointer::showSkin(int index)
{
    if (pointerTexture->skins.empty())
        return;
    setPlacement(pointerTexture->skins[size_t(index)], nullptr, nullptr, nullptr, nullptr);
}

void MousePointer::tick(double, double dt)
{
    ContextInput& input = ContextInput::current();
    const Context* screen = static_cast<const Context*>(OXA->currentContext);
    // Without a current screen the pointer keeps its last position.
    if (screen)
        position = {screen->mousePosition.x, screen->mousePosition.y, 0};
    updateVisuals();

    // Outside release mode a faint pointer stays on touch screens, to show
    // where the taps land.
    const bool bTouch = input.inputMode() == TOUCH_MODE;
    if (OXA->bReleaseMode) {
        color = 0xFF000000 | (color & 0xFFFFFF);
        bHidden = bTouch;
    } else {
        color = (bTouch ? 0x40000000u : 0xFF000000u) | (color & 0xFFFFFF);
        bHidden = false;
    }

    const float step = PRESS_SPEED * float(dt);
    pressBlend += input.isContactDown(0) || input.isContactDown(1) ? step : -step;
    pressBlend = std::clamp(pressBlend, 0.0f, 1.0f);

    const int frames = int(pointerTexture->skins.size());
    // With 5 frames a blend of 0.5 shows frame 2, and the last frame appears only at a full 1.
    // Without frames the index can be -1, so the count is tested before it is used.
    const int shown = int(float(frames - 1) * pressBlend);
    if (frames > 0 && pointerTexture->skins[size_t(shown)] != pSkin)
        showSkin(shown);
}
