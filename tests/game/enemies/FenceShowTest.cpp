#include "EnemyScene.h"

#include "engine/media/Camera.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/PositionalSound.h"
#include "game/effects/SpriteEffects.h"
#include "game/core/GameController.h"
#include "game/enemies/Fence.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/frontend/SoloGameFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double NEVER = -1000;

// A fence between two posts 300 apart in the solo game, as its client
// shows it.
class FenceShowTest : public SoloGameTest {
protected:
    ProbeEnemy* spawnPost(float x, float y)
    {
        RoleScope scope(*solo->server);
        auto* post = createRegistered<ProbeEnemy>();
        post->rpc_local_construct();
        post->rpc_local_setHealth(100, -1);
        post->rpc_local_netPostReplicate();
        post->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(post);
        post->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        return post;
    }
    Fence* build(float startDelay, float onTime, float offTime, const Vec3& a = {-150, 200, 0},
                 const Vec3& b = {150, 200, 0}, float scale = 1.0f)
    {
        postA = spawnPost(a.x, a.y);
        postB = spawnPost(b.x, b.y);
        step(2);
        RoleScope scope(*solo->server);
        auto* fence = createRegistered<Fence>();
        fence->rpc_local_construct(static_cast<Enemy*>(postA), static_cast<Enemy*>(postB), 20.0f, onTime, offTime,
                                   startDelay, scale);
        fence->rpc_local_netPostReplicate();
        fence->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(fence);
        return fence;
    }
    Fence* clientCopy(const Fence& fence) { return dynamic_cast<Fence*>(solo->client->findObject(fence.objectUID)); }
    Sound& sound(const char16_t* name) { return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name)); }
    void stepUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 600 && !done(); ++frame)
            step();
        ASSERT_TRUE(done());
    }

    ProbeEnemy* postA = nullptr;
    ProbeEnemy* postB = nullptr;
};

// The strip shows along the beam's line before it comes on; the beam is
// an arc between the posts' ends with its loop while on, and the loop goes
// with it; the host makes the strip and the posts' pictures as every peer
// does, but lays, shows and sounds nothing.
TEST_F(FenceShowTest, TheWarningTheArcThePostsAndTheLoopFollowTheCycle)
{
    Fence* hostFence = build(2.0f, 1.0f, 1.5f);
    step(2);
    Fence* fence = clientCopy(*hostFence);
    ASSERT_NE(fence, nullptr);
    ASSERT_NE(hostFence->warningSprite, nullptr);
    EXPECT_NE(hostFence->postSpriteA.pSkin, nullptr);
    EXPECT_EQ(hostFence->postSpriteA.pSkin, fence->postSpriteA.pSkin);
    ASSERT_NE(fence->warningSprite, nullptr);
    EXPECT_FALSE(fence->showsWarning());

    stepUntil([&] { return fence->showsWarning(); });
    step();
    EXPECT_FLOAT_EQ(fence->warningSprite->pSkin->width, 260);
    EXPECT_EQ(fence->warningSprite->color, 0xFF80FF00u);
    EXPECT_NEAR(fence->warningSprite->position.x, -130, 0.5f);
    EXPECT_NEAR(fence->postSpriteA.position.x, -130, 0.5f);
    EXPECT_NEAR(fence->postSpriteB.position.x, 130, 0.5f);
    EXPECT_NEAR(fence->postSpriteB.rotation.z, effects::PI, 1e-4f) << "post B's end faces back along the beam";
    EXPECT_EQ(hostFence->postSpriteB.position, Vec3(0, 0, 0)) << "the host lays nothing";
    EXPECT_EQ(fence->beamSound, nullptr);

    stepUntil([&] { return fence->isOn(); });
    step();
    const auto* arc = dynamic_cast<const ElectricityArcSkin*>(fence->pSkin);
    ASSERT_NE(arc, nullptr);
    EXPECT_FLOAT_EQ(arc->width, 260);
    EXPECT_FLOAT_EQ(arc->taper, 0.25f);
    ASSERT_NE(fence->beamSound, nullptr);
    ASSERT_TRUE(fence->beamSound->isPlaying());
    EXPECT_EQ(fence->beamSound->channel->pSound, &sound(u"plasmaMiss"));
    EXPECT_EQ(hostFence->beamSound, nullptr);

    stepUntil([&] { return !fence->isOn(); });
    EXPECT_EQ(fence->beamSound, nullptr) << "the loop goes when the beam goes off";
}

// Whichever frame the client draws, the posts moving and the beam switching
// on and off, the arc and the strip run from the one post's end to the
// other's: a switch that arrives after the client's tick does not show them
// as the posts stood a phase earlier.
TEST_F(FenceShowTest, TheArcAndTheStripFollowMovingPostsFromTheFirstFrameTheyShow)
{
    Fence* hostFence = build(0.5f, 0.5f, 0.5f, {-150, 200, 0}, {150, 200, 0}, 2.0f);
    step(2);
    Fence* fence = clientCopy(*hostFence);
    ASSERT_NE(fence, nullptr);
    const auto* arc = dynamic_cast<const ElectricityArcSkin*>(fence->pSkin);
    ASSERT_NE(arc, nullptr);
    const Vec3 farPost[] = {{150, 200, 0}, {250, -100, 0}, {60, 0, 0}, {-50, -150, 0}};
    int arcFrames = 0;
    int stripFrames = 0;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 20 == 0) {
            const Vec3& at = farPost[size_t(frame / 20) % std::size(farPost)];
            RoleScope scope(*solo->server);
            postB->navigator->rpc_local_jumpTo(at.x, at.y, Unsent(at.z), 0.0f, static_cast<GameObject*>(nullptr));
        }
        step();
        const Vec3 start = fence->postSpriteA.position;
        const Vec3 end = fence->postSpriteB.position;
        const float along = (end - start).length();
        const float angle = std::atan2(end.y - start.y, end.x - start.x);
        SCOPED_TRACE(frame);
        if (fence->isOn()) {
            ++arcFrames;
            EXPECT_NEAR(arc->width * fence->scale.x, along, 0.5f) << "the arc's length";
            EXPECT_NEAR(fence->position.x, start.x, 0.5f);
            EXPECT_NEAR(fence->rotation.z, angle, 1e-3f);
        } else if (fence->showsWarning()) {
            ++stripFrames;
            const StretchSprite& strip = *fence->warningSprite;
            EXPECT_NEAR(strip.pSkin->width * strip.scale.x, along, 0.5f) << "the strip's length";
            EXPECT_NEAR((strip.position - start).length(), 0, 0.5f) << "the strip's start";
            EXPECT_NEAR(strip.rotation.z, angle, 1e-3f) << "the strip's direction";
        }
    }
    EXPECT_GT(arcFrames, 50);
    EXPECT_GT(stripFrames, 50);
}

// A fence that falls while on sparks at its middle when both ends are in
// the field; one that falls while off stays silent.
TEST_F(FenceShowTest, AFenceThatFallsWhileOnSparks)
{
    Sound& spark = sound(u"electricSpark1");
    for (const bool bOn : {false, true}) {
        SCOPED_TRACE(bOn);
        Fence* hostFence = build(bOn ? 0.25f : 5.0f, 5.0f, 5.0f);
        step(30);
        ASSERT_EQ(hostFence->isOn(), bOn);
        spark.lastPlayTime = NEVER;
        {
            RoleScope scope(*solo->server);
            postB->bDead = true;
        }
        step(4);
        EXPECT_EQ(spark.lastPlayTime != NEVER, bOn);
    }
}

// On the OpenGL device: the arc's pixels are those that go when the
// client's copy of the fence is hidden for a frame (its posts' ends stay).
class FenceGlTest : public GlScreenTest<FenceShowTest> {};

// The arc's pixels run from the beam's start to its end, whichever way the
// posts stand and however the fence is scaled: measured along the beam from
// its start, they reach its far post and go no further.
TEST_F(FenceGlTest, TheArcIsDrawnBetweenThePostsWhileOn)
{
    const struct {
        Vec3 a, b;
        float scale;
        const char* picture;
    } cases[] = {{{-150, 200, 0}, {150, 200, 0}, 1.0f, "fence"},
                 {{-250, 150, 0}, {150, -150, 0}, 1.0f, "fence-slant"},
                 {{-150, 100, 0}, {200, -100, 0}, 2.0f, "fence-slant-scaled"}};
    // The wave swings the beam this far off its line.
    constexpr float CORRIDOR = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Fence* hostFence = build(0.5f, 5.0f, 5.0f, c.a, c.b, c.scale);
        stepUntil([&] { return clientCopy(*hostFence) && clientCopy(*hostFence)->isOn(); });
        step(10);
        Fence& fence = *clientCopy(*hostFence);
        const std::vector<uint32_t> with = draw(screens());
        keep(with, c.picture);
        fence.bHidden = true;
        const std::vector<uint32_t> without = draw(screens());
        fence.bHidden = false;
        // The window shows what the client's play camera sees, y downwards.
        const GameController& shown = *HeadlessGame::rootOf(*solo->client)->gameController;
        const Camera::ViewRect view = shown.blenderContext->camera->getViewRect(0);
        const float perPixel = (view.right - view.left) / float(GlTestDisplay::WIDTH);
        const Vec3 start = fence.position;
        const Vec3 along = (c.b - c.a).normalized();
        int changed = 0;
        float reach = -1000;
        for (int y = 0; y < GlTestDisplay::HEIGHT; ++y)
            for (int x = 0; x < GlTestDisplay::WIDTH; ++x) {
                const size_t i = size_t(y) * GlTestDisplay::WIDTH + x;
                if (with[i] == without[i])
                    continue;
                // Only near the beam's line: the wave's title moves on
                // between the two pictures.
                const Vec3 p(view.left + (float(x) + 0.5f) * perPixel, view.top - (float(y) + 0.5f) * perPixel, 0);
                const Vec3 d = p - start;
                if (std::fabs(d.y * along.x - d.x * along.y) > CORRIDOR)
                    continue;
                ++changed;
                reach = std::max(reach, d.x * along.x + d.y * along.y);
            }
        EXPECT_GT(changed, 500);
        // The far post's end is drawn over the beam's last units.
        EXPECT_GE(reach, fence.beamLength - 20 * c.scale) << "short of the far end";
        EXPECT_LE(reach, fence.beamLength + 12) << "past the far end";
    }
}

}  // namespace
