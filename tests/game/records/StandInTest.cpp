#include "game/records/StandIn.h"

#include <gtest/gtest.h>

namespace {

// The classes that callers already use and whose own code comes later. An
// issue that builds one of them removes its stand-in and its name here.
TEST(StandInTest, ListsTheStandInsStillPresent)
{
    EXPECT_EQ(StandIn::listNames(), (std::vector<std::u16string>{
                   u"CutsceneBurgerHQ",
                   u"CutsceneBurgerHQIntro",
                   u"CutsceneMilkyWay",
                   u"CutsceneMilkyWayIntro",
                   u"CutsceneReturnToGromletGalaxy",
                   u"CutsceneSolarSystem",
                   u"CutsceneSupernova",
                   u"CutsceneSupernovaEnd",
                   u"CutsceneVexlingEnd"}));
}

}  // namespace
