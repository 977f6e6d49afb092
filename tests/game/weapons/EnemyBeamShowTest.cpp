#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/TrailSkin.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/BulletBeam.h"

#include <cmath>

namespace {

constexpr double RATE = 0.5;
constexpr double FADE = 0.2;

// The bosses' beams as the solo game's client shows them: launched on the
// host from above the ship, attached to the ship so that they live on.
class EnemyBeamShowTest : public SoloGameTest {
protected:
    template <class T, class Fire>
    T* launch(Fire fire)
    {
        RoleScope scope(*solo->server);
        return Bullet::spawn<T>(hostController().enemyShots, fire);
    }
    template <class T>
    T* clientCopy(const T& hostBeam)
    {
        return dynamic_cast<T*>(solo->client->findObject(hostBeam.objectUID));
    }
    OxaBase* attach() { return soloShipOf(*solo->server); }
    const Sound* looping(const BulletBeam& beam)
    {
        return beam.loopSound.isPlaying() ? beam.loopSound.channel->pSound : nullptr;
    }
    const Sound* sound(const char16_t* name)
    {
        return dynamic_cast<Sound*>(engine->resourceManager->find(true, name));
    }
    // Steps until the client's copy has lived the seconds.
    void liveUntil(const BulletBeam& beam, double seconds)
    {
        for (int frame = 0; frame < 600 && beam.progress < float(seconds * RATE); ++frame)
            step();
    }
};

// The band opens from the emitter's width to the cone's across the field's
// diagonal, its texture streams, and its loop (at the class's pitch) fades
// in with the launch and out from the first tick of the closing; the host
// plays nothing and keeps the band as it was launched.
TEST_F(EnemyBeamShowTest, TheTaperIsABandAcrossTheFieldThatOpensAndClosesWithItsLoop)
{
    constexpr float MAX_ANGLE = 0.1f;
    BulletTaperRings* hostBeam = launch<BulletTaperRings>([&](BulletTaperRings& beam) {
        beam.rpc_local_fire(attach(), 0, 300, 0, -1.5707964f, MAX_ANGLE, RATE, FADE);
    });
    const BeamMeshSkin* hostMesh = hostBeam->meshSkin();
    ASSERT_NE(hostMesh, nullptr);
    EXPECT_FALSE(hostBeam->loopSound.isPlaying());
    step(2);
    BulletTaperRings* beam = clientCopy(*hostBeam);
    ASSERT_NE(beam, nullptr);
    const BeamMeshSkin* mesh = beam->meshSkin();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(looping(*beam), sound(u"beam3"));

    const auto [left, top, right, bottom] = hostController().getPlayRect();
    const float diagonal = std::hypot(right - left, top - bottom);
    EXPECT_FLOAT_EQ(beam->beamLength, diagonal);
    EXPECT_FLOAT_EQ(mesh->width, diagonal / beam->arcScale);
    EXPECT_LT(mesh->height, (diagonal * std::sin(MAX_ANGLE)) / beam->arcScale / 2) << "still opening";

    const float scrolled = mesh->uvOrigin.x;
    liveUntil(*beam, 1.0);
    EXPECT_NE(mesh->uvOrigin.x, scrolled);
    EXPECT_NEAR(mesh->height, (diagonal * std::sin(beam->maxAngle)) / beam->arcScale, 0.01f) << "fully open";
    EXPECT_TRUE(beam->loopSound.isPlaying());

    EXPECT_FLOAT_EQ(hostMesh->height, 8) << "as launched";

    liveUntil(*beam, 1.6 + 1.0 / 60);
    EXPECT_FALSE(beam->loopSound.isPlaying()) << "the loop fades out over the closing";
}

// The arc thickens over its fade-in to its full width, thins again over
// its fade-out and lets its loop go there; the host's arc keeps the width
// it was launched with.
TEST_F(EnemyBeamShowTest, TheArcThickensWithItsStrengthAndItsLoopFadesWithIt)
{
    BulletElectricityArcBeam* hostArc = launch<BulletElectricityArcBeam>([&](BulletElectricityArcBeam& arc) {
        arc.rpc_local_fire(attach(), 0, 300, 0, -1.5707964f, RATE, FADE);
    });
    const ElectricityArcSkin* hostSkin = hostArc->arcSkin();
    ASSERT_NE(hostSkin, nullptr);
    step(2);
    BulletElectricityArcBeam* arc = clientCopy(*hostArc);
    ASSERT_NE(arc, nullptr);
    const ElectricityArcSkin* skin = arc->arcSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->mode, ElectricityArcSkin::WAVE);
    EXPECT_FLOAT_EQ(skin->width, arc->length / arc->arcScale);
    EXPECT_EQ(looping(*arc), sound(u"beam2b"));
    EXPECT_LT(skin->widthScale, 0.2f * arc->arcWidth);
    EXPECT_FLOAT_EQ(hostSkin->widthScale, arc->arcWidth);

    liveUntil(*arc, 1.0);
    EXPECT_FLOAT_EQ(skin->widthScale, arc->arcWidth);
    EXPECT_TRUE(arc->loopSound.isPlaying());
    liveUntil(*arc, 1.8);
    EXPECT_NEAR(skin->widthScale, 0.5f * arc->arcWidth, 0.06f);
    EXPECT_FALSE(arc->loopSound.isPlaying());
}

}  // namespace
