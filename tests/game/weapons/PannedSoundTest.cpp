#include "engine/media/AudioFixture.h"
#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/core/Dock.h"
#include "game/core/Navigator.h"
#include "game/core/WaveSchedule.h"
#include "game/enemies/Bomb.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/SatelliteBullets.h"
#include "game/weapons/SatelliteWeapons.h"
#include "game/weapons/SuperWeapon.h"
#include "harness/QuietWave.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A solo game whose sound nothing plays out: the test mixes it itself and
// hears from the two sides of the mix where a sound stands. The fight
// brings no enemies, so nothing else sounds.
class PannedSoundTest : public SoloGameTest {
protected:
    void SetUp() override
    {
        engine->audio.reset();
        engine->audio = std::make_unique<OxaAudio>(*engine->userSettings, *engine->fileManager,
                                                   std::make_unique<OfflineOutput>(std::vector<std::string>{"Speakers"},
                                                                                   std::set<int>{}));
        WaveSchedule::tryOutAt(0, quietWaveClass(), 120);
        SoloGameTest::SetUp();
    }

    void TearDown() override
    {
        SoloGameTest::TearDown();
        WaveSchedule::tryOutAt(-1, u"");
    }

    platform::Mixer& mixer() { return engine->audio->getMixer(); }
    Sound& sound(const std::u16string& name) { return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name)); }
    GameController& host() { return hostController(); }
    GameController& clientController() { return *HeadlessGame::rootOf(*solo->client)->gameController; }

    // The pan that the mix of the sounds playing now shows: each is mono,
    // and a pan p keeps one side at full level and the other at 1 - |p|.
    float heardPan()
    {
        std::vector<float> out(2 * 8192);
        mixer().render(out.data(), 8192);
        double left = 0;
        double right = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            left += std::fabs(out[i]);
            right += std::fabs(out[i + 1]);
        }
        EXPECT_GT(left + right, 1.0) << "the sound plays";
        return float(right < left ? right / left - 1 : 1 - left / right);
    }

    // Runs the host's action and steps until the client has played the
    // sound, with nothing else playing; false when it never plays.
    bool playsAfter(const std::u16string& name, const std::function<void()>& onHost)
    {
        constexpr double NEVER = -1000;
        Sound& played = sound(name);
        played.lastPlayTime = NEVER;
        mixer().stopAll();
        {
            RoleScope scope(*solo->server);
            onHost();
        }
        for (int frame = 0; frame < 120 && played.lastPlayTime == NEVER; ++frame)
            step();
        return played.lastPlayTime != NEVER;
    }

    // A satellite of the type left alone at the point.
    Satellite* freeSatelliteAt(int32_t type, float x, float y)
    {
        Satellite* satellite = Satellite::createByType(type);
        GameController::registerNew(satellite);
        satellite->rpc_local_spawn(x, y, Unsent(0));
        satellite->rpc_local_netPostReplicate();
        satellite->rpc_local_netPostInitialState();
        host().freeSatellites->rpc_local_addChild(satellite);
        satellite->rpc_local_setMotion(x, y, Unsent(0), 0.0f, 0.0f, Unsent(0));
        return satellite;
    }

    template <class Shot>
    void hitNothingAt(float x, float y)
    {
        auto* shot = new Shot;
        GameController::registerNew(shot);
        shot->rpc_local_fire(static_cast<PlayerInfo*>(nullptr), x, y, Unsent(0), 0.0f, 0.0f);
        shot->rpc_local_netPostReplicate();
        shot->rpc_local_netPostInitialState();
        host().playerShots->rpc_local_addChild(shot);
        shot->rpc_local_onCollideAt(static_cast<CollisionCircle*>(nullptr), x, y, Unsent(0));
    }
};

// Each sound is heard from where its Part places it across the field:
// pan = x / 400 on the 800-unit-wide screen.
TEST_F(PannedSoundTest, SoundsOfMissilesSatellitesAndBlastsStandWhereTheyHappen)
{
    PlayerObject& ship = *soloShipOf(*solo->server);
    const struct {
        const char* what;
        const char16_t* sound;
        float x;
        std::function<void(float x)> onHost;
    } cases[] = {
        {"a missile's launch", u"missileLaunch", -300,
         [&](float x) { ship.superWeapon->rpc_local_fire(x, -150.0f, Unsent(0), 0.0f); }},
        // Only the mounting: the dock's bonus would sound in the middle.
        {"a satellite that mounts", u"satelliteInstall", 280,
         [&](float x) {
             Dock* first = nullptr;
             ship.forEachDock([&](Dock& dock) { first = first ? first : &dock; });
             freeSatelliteAt(0, x, 0)->rpc_local_install(first);
         }},
        {"a satellite that vanishes", u"negativeBeep", -160,
         [&](float x) { freeSatelliteAt(0, x, 50)->rpc_local_vanish(); }},
        {"a microgun that spins down", u"satelliteMicrogunSpinDown", 320,
         [&](float x) { static_cast<SatelliteMicrogun*>(freeSatelliteAt(0, x, 50))->rpc_local_stopFiring(); }},
        {"a flamethrower's trigger", u"satelliteFlamethrowerFire", -80,
         [&](float x) { static_cast<SatelliteFlamethrower*>(freeSatelliteAt(1, x, 50))->rpc_local_triggerDown(); }},
        {"a flu gun's shot", u"satelliteFluGunFire", 200,
         [&](float x) { static_cast<SatelliteFluGun*>(freeSatelliteAt(2, 0, 50))->rpc_local_fire(x, 50.0f, Unsent(0), 0.0f); }},
        {"a rocket's launch", u"satelliteRocketFire", -240,
         [&](float x) { static_cast<SatelliteRocket*>(freeSatelliteAt(3, 0, 50))->rpc_local_fire(x, 50.0f, Unsent(0), 0.0f); }},
        {"a flu glob's burst", u"bulletFluGlopSound", 120, [&](float x) { hitNothingAt<BulletFluGlop>(x, 100); }},
        {"a rocket's burst", u"explosionMissile", -120, [&](float x) { hitNothingAt<BulletRocket>(x, 100); }},
        // The client draws its own ship where its player steers.
        {"a ship that overheats", u"overheat", -200,
         [&](float x) {
             soloShipOf(*solo->client)->drawnPosition.x = x;
             ship.rpc_local_setOverheated(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(playsAfter(c.sound, [&] { c.onHost(c.x); }));
        EXPECT_NEAR(heardPan(), c.x / 400, 0.02f);
    }
}

// The alternative super weapon's mine sounds where it is dropped, and so
// does its blast a second later; a bomb blows up where it floats.
TEST_F(PannedSoundTest, AMineAndABombSoundWhereTheyBlowUp)
{
    PlayerObject& ship = *soloShipOf(*solo->server);
    const int ALTERNATIVE_SUPER = 5;
    host().unlockables[ALTERNATIVE_SUPER] = true;
    clientController().unlockables[ALTERNATIVE_SUPER] = true;
    ASSERT_TRUE(playsAfter(u"superMine", [&] { ship.superWeapon->rpc_local_fire(-200.0f, -150.0f, Unsent(0), 0.0f); }));
    EXPECT_NEAR(heardPan(), -0.5f, 0.02f);
    ASSERT_TRUE(playsAfter(u"explosionMissile", [] {}));
    EXPECT_NEAR(heardPan(), -0.5f, 0.02f);

    Bomb* bomb = nullptr;
    {
        RoleScope scope(*solo->server);
        bomb = new Bomb;
        GameController::registerNew(bomb);
        bomb->rpc_local_construct(100.0f);
        bomb->rpc_local_netPostReplicate();
        bomb->rpc_local_netPostInitialState();
        host().enemies->rpc_local_addChild(bomb);
        bomb->navigator->rpc_local_jumpTo(240.0f, 100.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    }
    step(5);
    ASSERT_TRUE(playsAfter(u"explosionMissile", [&] { bomb->rpc_local_onDeath(nullptr); }));
    EXPECT_NEAR(heardPan(), 0.6f, 0.02f);

}

}  // namespace
