/*
 * Arms the server's ship in a solo game with one gun after another, fires it directly, and reads
 * from the sound's last play time whether anything played. Server and client share the one
 * engine's sounds, so the silent check must come before the next step and the audible one after
 * it.
 */
#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/Weapon.h"

#include <string>

namespace {

class ShotSoundTest : public SoloGameTest {
protected:
    Sound& sound(const std::u16string& name)
    {
        return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name));
    }
    Weapon& hostWeapon() { return *soloShipOf(*solo->server)->getWeapon(); }
};

// Each gun sounds its own shot where the game is shown: the host's volley,
// made at once, stays silent; the client's copy a frame later sounds.
TEST_F(ShotSoundTest, EachGunSoundsItsShotOnlyWhereTheGameIsShown)
{
    const struct {
        int32_t type;
        const char16_t* sound;
    } guns[] = {
        {0, u"defaultWeaponSound"}, {1, u"greenWeaponSound"}, {2, u"laserWeaponSound"}, {3, u"gatlingSound"},
        {6, u"forkWeaponSound"},    {7, u"machinegunSound"},  {8, u"swarmWeaponSound"},
    };
    constexpr double NEVER = -1000;
    for (const auto& gun : guns) {
        SCOPED_TRACE(gun.type);
        {
            RoleScope scope(*solo->server);
            soloShipOf(*solo->server)->rpc_local_installWeapon(gun.type, 5);
        }
        step(2);
        Sound& shot = sound(gun.sound);
        // Reset for each gun, so that any play from here on shows as a changed time.
        shot.lastPlayTime = NEVER;
        {
            RoleScope scope(*solo->server);
            // Called directly rather than through held input: no frame passes before the check
            // below, so only the server's own volley could have sounded.
            hostWeapon().fire();
        }
        EXPECT_EQ(shot.lastPlayTime, NEVER) << "the host's volley plays nothing";
        step(2);
        EXPECT_NE(shot.lastPlayTime, NEVER);
    }
}

}  // namespace
