#pragma once

#include <string>
#include <string_view>

// What the engine needs to know of the game that runs on it. The game
// defines these.

// The product id: the base name of the log, settings and crash files.
extern const std::u16string_view GAME_NAME;
extern const std::u16string_view GAME_VERSION;

std::u16string getGameID();
// The user files' folder, ending with "/".
std::u16string getUserFolder();
// The running program's folder, ending with "/".
std::u16string getProgramFolder();
std::u16string getCrashMiniDumpPath();
std::u16string getCrashLogPath();
std::u16string getCrashScreenshotPath();
