/*
 * Checks which effects the client shows when the host reports a player's shot as hitting a
 * gromlet. The fixture places one very tough gromlet on the host; the tests spawn a shot there and
 * call its collision handler directly instead of waiting for it to fly. After a few steps the
 * client's upper effects list is searched by class, colour and scale, and compared with a count
 * taken before the hit. The last test looks at the host's shot itself, whose skin depends on the
 * alternative ship flag.
 */
#include "engine/media/Quad.h"
#include "game/records/Global.h"
#include "game/enemies/FormationScript.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SparkFlare.h"
#include "game/enemies/Gromlet.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/PlayerBullets.h"

#include <functional>
#include <vector>

namespace {

// Index into the controller's unlockables, which setAlternativeShip writes.
constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;

// Shots of each class reported as hits on a gromlet by the host of the
// solo game; the client shows the flashes in the topmost effects list.
class HitFlashTest : public SoloGameTest {
protected:
    void SetUp() override
    {
        SoloGameTest::SetUp();
        GLOBAL->configuration.detail = 1;
        RoleScope scope(*solo->server);
        // Strong enough to take every hit of the tests.
        target = formation::create<Gromlet>([](Gromlet& gromlet) {
            gromlet.rpc_local_construct();
            // 1 << 24 is 16777216 health, so one target outlives all the hits of a test.
            gromlet.rpc_local_setHealth(1 << 24, -1);
        });
        hostController().enemies->rpc_local_addChild(target);
        // The gromlet stands at x 0 while the hits are reported at x 10, so a flash found at 10
        // sits at the point of the hit and not at the gromlet's centre.
        target->navigator->rpc_local_jumpTo(0.0f, 200.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    }

    // The host's shot hits the gromlet at (10, 200).
    template <class T>
    void hit()
    {
        step(2);
        RoleScope scope(*solo->server);
        // Fired from y -200, 400 below the gromlet, so the hit comes from the explicit call below
        // and not from the shot's flight.
        T* shot = Bullet::spawn<T>(hostController().playerShots, [&](T& s) {
            s.rpc_local_fire(soloShipOf(*solo->server)->getPlayerOwner(), 0.0f, -200.0f, 0.0f, 1.5707964f, 100.0f);
        });
        shot->rpc_local_onCollideAt(static_cast<CollisionCircle*>(target->circles.firstChild), 10.0f, 200.0f, 0.0f);
    }
    // Collects the client's live effects of class T, or of a class derived from it, that satisfy
    // match; an empty match accepts them all. Dead links still in the list are passed over.
    template <class T>
    std::vector<const T*> shown(const std::function<bool(const T&)>& match = nullptr)
    {
        std::vector<const T*> found;
        const OxaBase* list = HeadlessGame::rootOf(*solo->client)->gameController->upperEffects;
        for (const BasicLink* link = list->firstChild; link; link = link->next) {
            const auto* effect = dynamic_cast<const T*>(static_cast<const OxaBase*>(link));
            if (effect && !effect->bDead && (!match || match(*effect)))
                found.push_back(effect);
        }
        return found;
    }
    void setAlternativeShip(bool bOn)
    {
        // Both peers need the flag, since the tests read results on both sides: the flashes on the
        // client, the shot's skin on the host.
        for (const NetRole* peer : {static_cast<const NetRole*>(solo->server), static_cast<const NetRole*>(solo->client)})
            HeadlessGame::rootOf(*peer)->gameController->unlockables[UNLOCKABLE_ALTERNATIVE_SHIP] = bOn;
    }

    // Created on the host and handed to its enemies list; the fixture only keeps the pointer and
    // does not delete it.
    Gromlet* target = nullptr;
};

// The machine gun flashes pale yellow (orange on the alternative ship),
// scaled by its level; the wingman's the other way round; the thick laser
// flashes large; the microgun adds sparks; the swarm flashes its head.
TEST_F(HitFlashTest, EachShotFlashesWhereItHits)
{
    const auto flashes = [&](uint32_t colour, float scale) {
        return shown<FlashSprite>([&](const FlashSprite& f) {
                   // Exact comparison works here because 0.75, 1.25 and the other scales, like the
                   // position 10, have exact float values.
                   return f.color == colour && f.baseScale == scale && f.position.x == 10.0f;
               }).size();
    };
    // The colours read as alpha, red, green, blue: 0xFFFFFF80 is full red and green with half
    // blue, a pale yellow. The machine gun's scale grows by a quarter per level, from 0.75 at
    // level 1 to 1.25 at level 3.
    const struct {
        const char* name;
        std::function<void()> fire;
        bool bAlternative;
        uint32_t colour;
        float scale;
    } cases[] = {
        {"machine gun 1", [&] { hit<BulletMachineGun1>(); }, false, 0xFFFFFF80, 0.75f},
        {"machine gun 3", [&] { hit<BulletMachineGun3>(); }, false, 0xFFFFFF80, 1.25f},
        {"machine gun 2, alternative ship", [&] { hit<BulletMachineGun2>(); }, true, 0xFFFF4000, 1.0f},
        {"wingman", [&] { hit<BulletWingman>(); }, false, 0xFFFF4000, 1.0f},
        {"wingman, alternative ship", [&] { hit<BulletWingman>(); }, true, 0xFFFFFF80, 1.0f},
        {"thick laser", [&] { hit<BulletThickLaser>(); }, false, 0xFFFFFFFF, 9.0f},
        {"gatling", [&] { hit<BulletGatling>(); }, false, 0xFFFFFFFF, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setAlternativeShip(c.bAlternative);
        // Flashes of earlier cases may still be listed, so only the increase counts. The
        // alternative machine gun 2 and the plain wingman, for example, look for the same colour
        // and scale.
        const size_t before = flashes(c.colour, c.scale);
        c.fire();
        // Nothing has stepped since the collision, so the client has not yet had its turn to show
        // the flash; the two steps below give it that.
        EXPECT_EQ(flashes(c.colour, c.scale), before) << "the host makes none";
        step(2);
        EXPECT_EQ(flashes(c.colour, c.scale), before + 1);
    }
    const size_t sparks = shown<ShardBurst>().size();
    hit<BulletMicrogun>();
    step(2);
    EXPECT_EQ(shown<ShardBurst>().size(), sparks + 1);
}

// The ion shot's hit flares with sparks, the neutron shot's vents green.
TEST_F(HitFlashTest, IonAndNeutronHitsFlareAndVent)
{
    // Serves the shots whose launch takes five arguments; hit() passes a sixth, 100, and would not
    // compile for them. As there, the steps come first and the host's scope covers only the
    // firing.
    const auto strike = [&](const std::function<void()>& fire) {
        step(2);
        RoleScope scope(*solo->server);
        fire();
    };
    const size_t flares = shown<SparkFlare>().size();
    strike([&] {
        auto* shot = Bullet::spawn<BulletIon>(hostController().playerShots, [&](BulletIon& s) {
            s.rpc_local_fire(soloShipOf(*solo->server)->getPlayerOwner(), 0.0f, -200.0f, 0.0f, 1.5707964f);
        });
        shot->rpc_local_onCollideAt(static_cast<CollisionCircle*>(target->circles.firstChild), 10.0f, 200.0f, 0.0f);
    });
    step(2);
    EXPECT_EQ(shown<SparkFlare>().size(), flares + 1);
    // Counted after the ion shot has been shown, so that only the neutron shot's effect can raise
    // it.
    const size_t vents = shown<VentBurst>().size();
    strike([&] {
        auto* shot = Bullet::spawn<BulletNeutron2>(hostController().playerShots, [&](BulletNeutron2& s) {
            s.rpc_local_fire(soloShipOf(*solo->server)->getPlayerOwner(), 0.0f, -200.0f, 0.0f, 1.5707964f);
        });
        shot->rpc_local_onCollideAt(static_cast<CollisionCircle*>(target->circles.firstChild), 10.0f, 200.0f, 0.0f);
    });
    step(2);
    EXPECT_EQ(shown<VentBurst>().size(), vents + 1);
}

// The alternative ship's machine gun and the classic wingman swap frames.
TEST_F(HitFlashTest, TheAlternativeShipSwapsTheStreaks)
{
    // Set before the shot is spawned, because its skin is read straight after the launch with no
    // step between.
    setAlternativeShip(true);
    RoleScope scope(*solo->server);
    auto* shot = Bullet::spawn<BulletMachineGun1>(hostController().playerShots, [&](BulletMachineGun1& s) {
        s.rpc_local_fire(soloShipOf(*solo->server)->getPlayerOwner(), 0.0f, -200.0f, 0.0f, 1.5707964f, 100.0f);
    });
    const auto* streak = dynamic_cast<const Quad*>(shot->pSkin);
    ASSERT_NE(streak, nullptr);
    // Compares pointers: the streak must come from that very resource, not merely from one that
    // looks the same.
    EXPECT_EQ(streak->source, effects::findSkin(u"bulletMachineGun:3"));
}

}  // namespace
