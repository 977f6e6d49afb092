#pragma once

#include "platform/AppWindow.h"

// What the main window's events do to the engine. The focus hooks do nothing
// while no engine exists, the input hooks while no input device exists, and
// the close hook while no game exists.
namespace WMhooks {

void windowFocusGained();
void windowFocusLost();
// Shuts the game and the engine down, then opens the web page that the game
// left behind, if any.
void windowClose();
// One UTF-16 unit of typed text.
void character(char16_t unit);
// A key went down, by stored key code.
void keyDown(int code);
void mouseButtonDown(int x, int y, int button);
void mouseButtonUp(int x, int y, int button);
void mouseMove(int x, int y);
void mouseWheel(int delta);
void touchDown(const platform::TouchPoint& point);
void touchMove(const platform::TouchPoint& point);
void touchUp(const platform::TouchPoint& point);

}  // namespace WMhooks
