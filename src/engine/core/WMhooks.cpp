#include "engine/core/WMhooks.h"

#include "engine/core/Logger.h"
#include "engine/core/ProgramEntry.h"
#include "engine/core/StringUtil.h"
#include "game/app/GameGlobal.h"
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

void windowClose()
{
    if (!GLOBAL)
        return;
    const std::u16string address = GLOBAL->exitWebAddress;
    deleteOXA();
    if (!address.empty())
        platform::openWebPage(wideToUtf8(address));
}

// The input device takes the window's input between frames: the typed
// character, the mouse buttons and position, the wheel and the pointer
// contacts of mouse and touch. Until it exists the input goes nowhere.
void character(char16_t) {}
void mouseButtonDown(int, int, int) {}
void mouseButtonUp(int, int, int) {}
void mouseMove(int, int) {}
void mouseWheel(int) {}
void touchDown(const platform::TouchPoint&) {}
void touchMove(const platform::TouchPoint&) {}
void touchUp(const platform::TouchPoint&) {}

}  // namespace WMhooks
