#include "engine/app/WMhooks.h"

#include "engine/app/Oxa.h"
#include "engine/app/ProgramEntry.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaInput.h"
#include "platform/ProcessControl.h"

namespace WMhooks {

void windowFocusGained()
{
    if (!OXA)
        return;
    oxaLog(u"WMhooks::windowFocusGained", u"Window focus gained.");
    OXA->bHasFocus = true;
}

void windowFocusLost()
{
    if (!OXA)
        return;
    oxaLog(u"WMhooks::windowFocusLost", u"Window focus lost.");
    OXA->bHasFocus = false;
}

// The game's exit page opens once engine and game have gone; the browser
// may outlive the program, so nothing waits for it.
void windowClose()
{
    const OxaGame* game = currentGame();
    if (!game)
        return;
    const std::u16string address = game->exitWebAddress;
    deleteOXA();
    if (!address.empty())
        platform::openWebPage(wideToUtf8(address));
}

// The input device takes the window's input between frames: the typed
// character, the keys that went down, the mouse buttons and position, the wheel and the pointer
// contacts of mouse and touch.
namespace {

OxaInput* input()
{
    return OXA ? OXA->input.get() : nullptr;
}

}  // namespace

void character(char16_t c)
{
    if (OxaInput* device = input())
        device->feedCharacter(c);
}

void keyDown(int code)
{
    if (OxaInput* device = input())
        device->feedKeyDown(code);
}

void mouseButtonDown(int x, int y, int button)
{
    if (OxaInput* device = input())
        device->feedMouseButtonDown(x, y, button);
}

void mouseButtonUp(int x, int y, int button)
{
    if (OxaInput* device = input())
        device->feedMouseButtonUp(x, y, button);
}

void mouseMove(int x, int y)
{
    if (OxaInput* device = input())
        device->feedMouseMove(x, y);
}

void mouseWheel(int delta)
{
    if (OxaInput* device = input())
        device->addWheelDelta(delta);
}

void touchDown(const platform::TouchPoint& point)
{
    if (OxaInput* device = input())
        device->feedTouchDown(point.id, point.x, point.y);
}

void touchMove(const platform::TouchPoint& point)
{
    if (OxaInput* device = input())
        device->feedTouchMove(point.id, point.x, point.y);
}

void touchUp(const platform::TouchPoint& point)
{
    if (OxaInput* device = input())
        device->feedTouchUp(point.id, point.x, point.y);
}

}  // namespace WMhooks
