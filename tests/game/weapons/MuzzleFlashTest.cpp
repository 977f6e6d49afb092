#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/Weapon.h"

#include <vector>

namespace {

constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;

class MuzzleFlashTest : public SoloGameTest {
protected:
    // The flashes of one colour in a peer's topmost effects list.
    static std::vector<const FlashSprite*> flashesOf(const NetRole& role, uint32_t color)
    {
        std::vector<const FlashSprite*> found;
        const OxaBase* list = HeadlessGame::rootOf(role)->gameController->upperEffects;
        for (const BasicLink* link = list->firstChild; link; link = link->next) {
            const auto* flash = dynamic_cast<const FlashSprite*>(static_cast<const OxaBase*>(link));
            if (flash && !flash->bDead && flash->color == color)
                found.push_back(flash);
        }
        return found;
    }
};

// The flash is shown where the game is presented, from the host's ship
// place and heading of the volley, and fades within a twelfth of a second.
TEST_F(MuzzleFlashTest, TheGatlingAndTheMachineGunFlashAtTheMuzzleOnlyWhereTheGameIsShown)
{
    const struct {
        const char* name;
        int32_t type;
        bool bAlternativeShip;
        float ahead;
        uint32_t color;
        float size;
        const char16_t* skin;
    } guns[] = {
        {"gatling", 3, false, 0, 0xFF0080FF, 2.0f, u"flareSmall:0"},
        {"machine gun", 7, false, 10, 0xFFFFFF80, 1.0f, u"flareMy:0"},
        {"machine gun of the alternative ship", 7, true, 10, 0xFFFF4000, 2.0f, u"flareMy:0"},
    };
    for (const auto& gun : guns) {
        SCOPED_TRACE(gun.name);
        for (const NetRole* peer : {static_cast<const NetRole*>(solo->server), static_cast<const NetRole*>(solo->client)})
            HeadlessGame::rootOf(*peer)->gameController->unlockables[UNLOCKABLE_ALTERNATIVE_SHIP] = gun.bAlternativeShip;
        {
            RoleScope scope(*solo->server);
            soloShipOf(*solo->server)->rpc_local_installWeapon(gun.type, 5);
        }
        step(20);
        ASSERT_TRUE(flashesOf(*solo->client, gun.color).empty());

        const PlayerObject& hostShip = *soloShipOf(*solo->server);
        // At the muzzle of the ship as its player's screen draws it.
        const PlayerObject& shownShip = *soloShipOf(*solo->client);
        const Vec3 muzzle = shownShip.drawnPosition + Vec3::rotateZ({gun.ahead, 0, 0}, hostShip.angle);
        {
            RoleScope scope(*solo->server);
            hostShip.weapon->fire();
        }
        EXPECT_TRUE(flashesOf(*solo->server, gun.color).empty()) << "the host makes no flash";
        step(2);
        const std::vector<const FlashSprite*> shown = flashesOf(*solo->client, gun.color);
        ASSERT_EQ(shown.size(), 1u);
        // The gun's kick moves the drawn ship back by up to this much.
        constexpr float HARDEST_KICK = 16.0f;
        EXPECT_NEAR(shown[0]->position.x, muzzle.x, HARDEST_KICK);
        EXPECT_NEAR(shown[0]->position.y, muzzle.y, HARDEST_KICK);
        EXPECT_FLOAT_EQ(shown[0]->baseScale, gun.size);
        EXPECT_EQ(shown[0]->pSkin, effects::findSkin(gun.skin));

        step(6);
        EXPECT_TRUE(flashesOf(*solo->client, gun.color).empty()) << "faded after 1/12 s";
    }
}

}  // namespace
