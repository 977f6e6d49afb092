/*
 * Names the game and derives the paths of its crash files from that name.
 */
#include "engine/base/GameServices.h"
#include "engine/base/SystemUtil.h"

const std::u16string_view GAME_NAME = u"Kestrov";
const std::u16string_view GAME_VERSION = u"4.22";

std::u16string getGameID()
{
    return std::u16string(GAME_NAME);
}

std::u16string getUserFolder()
{
    return getUserDataFolder();
}

std::u16string getProgramFolder()
{
    return getExecutableFolder();
}

// Gives the user folder followed by "crash.Kestrov.mdmp". Nothing is put between the two, so the
// folder must end in its own separator.
std::u16string getCrashMiniDumpPath()
{
    return getUserFolder() + u"crash." + getGameID() + u".mdmp";
}

std::u16string getCrashLogPath()
{
    return getUserFolder() + u"crash." + getGameID() + u".log";
}

std::u16string getCrashScreenshotPath()
{
    return getUserFolder() + u"crash." + getGameID() + u".jpg";
}
