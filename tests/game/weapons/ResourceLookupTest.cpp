#include "game/core/GameResources.h"
#include "game/enemies/Chick.h"
#include "game/weapons/Egg.h"
#include "game/weapons/OutletContinuous.h"

#include "game/app/GameFixture.h"

#include <functional>

namespace {

// A game started without its data: every name the game asks for is missing.
class ResourceLookupTest : public GameTest {
protected:
    void SetUp() override { startGame(); }
};

struct Lookup {
    const char* name;
    std::function<void()> ask;
};

// A picture, a frame of one and a sound, each asked for on the way a game
// asks: none of them may be skipped, on any peer.
TEST_F(ResourceLookupTest, AMissingPictureFrameOrSoundEndsTheProgram)
{
    const Lookup lookups[] = {
        {"egg:0", [] { Egg egg; }},
        {"chick", [] { Chick chick; }},
        {"hud", [] { findSkin(u"hud", 3); }},
        {"lightningMiss", [] { OutletLightning outlet; }},
    };
    for (const Lookup& lookup : lookups)
        EXPECT_EXIT(lookup.ask(), ::testing::ExitedWithCode(255),
                    std::string("Could not find resource '") + lookup.name + "'\\.")
            << lookup.name;
}

}  // namespace
