/*
 * Checks how a renderable turns position, rotation, scale and skin into a transform and bounds,
 * and how it uses them for culling, collisions, hit tests and serialization. The tests set fields
 * first and then call updateVisuals, which derives the transform and bounds that the later calls
 * read. Drawing goes through the current context's camera and ends in a skin that counts calls, so
 * a count of 0 means the object was culled or hidden. The frame statistics of the shared engine
 * object show how far a call got.
 */
#include "engine/media/Camera.h"
#include "engine/media/Context.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/PointerEventDispatcher.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"
#include "engine/object/ResourceManager.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// A skin that counts its draws and keeps the debug level it was drawn with.
class CountingSkin : public Skin {
public:
    // Nothing is sent to the device. The debug level has to be copied here, during the draw,
    // because render restores it before returning.
    void draw(Renderable*) override
    {
        ++draws;
        debugLevel = OXA->debugLevel;
    }
    int draws = 0;
    int debugLevel = 0;
};

class RenderableTest : public DrawingFixture {
protected:
    RenderableTest() { oxa.currentContext = &screen; }
    // The engine object belongs to the base fixture and outlives screen, so the pointer is cleared
    // before screen is destroyed.
    ~RenderableTest() override { oxa.currentContext = nullptr; }

    static void expectNear(const Vec3& actual, const Vec3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // A renderable with a skin of the given size, owned by the test.
    Renderable& placed(float width, float height, const Vec3& position)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when later calls
        // make the vector grow.
        auto& r = renderables.emplace_back(std::make_unique<Renderable>());
        auto& s = skins.emplace_back(std::make_unique<CountingSkin>());
        s->width = width;
        s->height = height;
        r->pSkin = s.get();
        r->position = position;
        // This comes last because the bounds depend on both the skin's size and the position set
        // above.
        r->updateVisuals();
        return *r;
    }

    Context screen;
    std::vector<std::unique_ptr<CountingSkin>> skins;
    // Declared after skins, so the renderables are destroyed first, while the skins they point to
    // still exist.
    std::vector<std::unique_ptr<Renderable>> renderables;
};

TEST_F(RenderableTest, TransformChainPlacesSkinPoints)
{
    Skin skin;
    Renderable r;
    // Fresh: the identity, at the origin.
    expectNear(r.local2world(3, 4, 0), {3, 4, 0});

    r.pSkin = &skin;
    r.position = {50, 60, 0};
    r.scale = {2, 2, 1};
    r.rotation = {0, 0, float(std::numbers::pi / 2)};
    r.updateVisuals();
    // Scale, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), a quarter turn makes it
    // (0, 2, 0), and adding the position gives (50, 62, 0).
    expectNear(r.local2world(1, 0, 0), {50, 62, 0});

    // The origin lands on the position whatever the scale and rotation.
    skin.origin = {10, 5, 0};
    r.scale = {3, 0.5f, 1};
    r.rotation = {0.3f, 0.2f, 1.1f};
    r.updateVisuals();
    expectNear(r.local2world(10, 5, 0), {50, 60, 0});
}

TEST_F(RenderableTest, ScaleModesFollowTheDisplay)
{
    Skin skin;
    skin.width = 100;
    skin.height = 100;
    Renderable r;
    r.pSkin = &skin;
    r.scale = {1, 3, 1};
    r.scaleMode = Renderable::SCALE_ASPECT;
    // With both aspects equal the correction has no effect, and the y scale of 3 comes through
    // exactly.
    graphics->viewportAspect = graphics->virtualAspect;
    r.updateVisuals();
    EXPECT_EQ(r.local2world(0, 1, 0).y, 3.0f);

    r.scale = {1, 1, 1};
    r.scaleMode = Renderable::SCALE_PIXEL;
    graphics->pixelScale = {1.5f, 1.5f, 1};
    r.updateVisuals();
    // The 100 units between the two points times a pixel scale of 1.5 give 150.
    EXPECT_FLOAT_EQ(r.local2world(50, 0, 0).x - r.local2world(-50, 0, 0).x, 150.0f);
}

TEST_F(RenderableTest, CircleTouchingTheViewEdgeIsVisibleAndOneBeyondIsCulled)
{
    // The default view shows x from -400 to 400 at depth 0.
    Renderable& touching = placed(20, 0, {410, 0, 0});
    // A skin 20 wide and 0 high has a radius of 10, so at x 410 its circle just reaches the view's
    // edge at 400; at 410.01 it misses by 0.01.
    ASSERT_FLOAT_EQ(touching.boundsRadius, 10);
    Renderable& beyond = placed(20, 0, {410.01f, 0, 0});
    Renderable& below = placed(0, 20, {0, -250.01f, 0});
    const auto& drawn = [](Renderable& r) { return static_cast<CountingSkin*>(r.pSkin)->draws; };

    touching.render();
    beyond.render();
    below.render();
    EXPECT_EQ(drawn(touching), 1);
    EXPECT_EQ(drawn(beyond), 0);
    EXPECT_EQ(drawn(below), 0);
    // Culled objects are still counted as considered, so the two statistics differ by the number
    // of culled ones.
    EXPECT_EQ(oxa.frameStatistics.renderablesConsidered, 3);
    EXPECT_EQ(oxa.frameStatistics.renderablesDrawn, 1);
}

// A rolled camera turns the screen's corners past the upright view
// rectangle: what lies in them is on the screen and is drawn; what lies
// beyond the turned view's side is not.
TEST_F(RenderableTest, ARolledViewDrawsWhatItsTurnedCornersShow)
{
    Camera& camera = *screen.camera;
    const float distance = -camera.position.z;
    for (const float roll : {0.1f, -0.1f, std::numbers::pi_v<float> / 2}) {
        SCOPED_TRACE(roll);
        camera.roll = roll;
        // The view is rebuilt here from the roll, with the up vector tilted by it, so the expected
        // places do not depend on the culling under test.
        const Matrix view = Matrix::lookAtLH(camera.eye, camera.lookAt, {std::sin(roll), std::cos(roll), 0});
        Matrix viewToWorld = Matrix::identity();
        ASSERT_TRUE(view.inverse(viewToWorld));
        // A point of the plane z = 0 by where it shows, in halves of the
        // screen's width and height from its middle.
        const auto shownAt = [&](float across, float up) {
            // At this depth half the view's width equals the distance itself, so an across of 0.9
            // lies inside the side edge and 1.5 lies half a half-width beyond it.
            return viewToWorld.transformCoord({across * distance, up * camera.aspectFactor * distance, distance});
        };
        std::vector<Renderable*> corners;
        for (const auto& [across, up] : {std::pair{-0.9f, 0.9f}, {0.9f, 0.9f}, {0.9f, -0.9f}, {-0.9f, -0.9f}})
            corners.push_back(&placed(4, 4, shownAt(across, up)));
        // New objects are placed for each roll, so the draw counts below start at 0.
        Renderable& beside = placed(4, 4, shownAt(1.5f, 0));
        for (Renderable* r : corners)
            r->render();
        beside.render();
        for (Renderable* r : corners)
            EXPECT_EQ(static_cast<CountingSkin*>(r->pSkin)->draws, 1) << r->position.x << ", " << r->position.y;
        EXPECT_EQ(static_cast<CountingSkin*>(beside.pSkin)->draws, 0);
    }
}

TEST_F(RenderableTest, HiddenAndSkipVisibility)
{
    Renderable& hidden = placed(10, 10, {0, 0, 0});
    hidden.bHidden = true;
    hidden.render();
    // A hidden object returns before it is even counted as considered.
    EXPECT_EQ(oxa.frameStatistics.renderablesConsidered, 0);

    Renderable& always = placed(10, 10, {5000, 0, 0});
    const Vec3 bounds = always.boundsCenter;
    always.bSkipVisibility = true;
    always.position = {-5000, 0, 0};
    always.updateVisuals();
    // With bSkipVisibility set, updateVisuals leaves the bounds at the old place. They are stale
    // and far outside the view, yet the object is drawn because culling is skipped.
    EXPECT_EQ(always.boundsCenter, bounds);
    always.render();
    EXPECT_EQ(static_cast<CountingSkin*>(always.pSkin)->draws, 1);
}

TEST_F(RenderableTest, DevelopersSeeThePointersHoverAndFocusObjects)
{
    Renderable& r = placed(10, 10, {0, 0, 0});
    const auto& skin = static_cast<const CountingSkin&>(*r.pSkin);
    struct Case {
        bool bReleaseMode;
        bool bHover;
        bool bFocus;
        int marks;
    };
    // The marks are or-ed into the current debug level: hover gives 1 | 0x50 = 0x51, focus 0x09
    // and both 0x59. In release mode the level stays 1 even with both set.
    const Case cases[] = {{false, true, false, 0x50}, {false, false, true, 0x08}, {false, true, true, 0x58},
                          {false, false, false, 0}, {true, true, true, 0}};
    for (const Case& c : cases) {
        oxa.bReleaseMode = c.bReleaseMode;
        oxa.debugLevel = 1;
        oxa.pointerDispatcher->hover.set(c.bHover ? &r : nullptr);
        oxa.pointerDispatcher->focus.set(c.bFocus ? &r : nullptr);
        r.render();
        EXPECT_EQ(skin.debugLevel, 1 | c.marks) << c.bReleaseMode << c.bHover << c.bFocus;
        EXPECT_EQ(oxa.debugLevel, 1) << "given back after the draw";
    }
}

TEST_F(RenderableTest, BoundsAndCollisionsAreStrict)
{
    // Collision radius 10 each: a 20 x 0 skin with sensitivity 1.
    Renderable& a = placed(20, 0, {0, 0, 0});
    // The radii add up to 20: a distance of 19.99 collides, one of exactly 20 does not.
    Renderable& b = placed(20, 0, {19.99f, 0, 0});
    EXPECT_TRUE(a.collide(&b));
    b.position = {20, 0, 0};
    b.updateVisuals();
    EXPECT_FALSE(a.collide(&b));
    EXPECT_EQ(oxa.frameStatistics.collisionTests, 2);

    EXPECT_FALSE(a.isPointInsideBounds(10, 0, 0, 1));
    EXPECT_TRUE(a.isPointInsideBounds(9.99f, 0, 0, 1));
    // The sensitivity scales the radius of 10 down to 5 for collisions, and a point at exactly 5
    // is already outside.
    a.collisionSensitivity = 0.5f;
    EXPECT_FALSE(a.isPointInsideCollisionBounds(5, 0, 0));
    EXPECT_TRUE(a.isPointInsideCollisionBounds(4.9f, 0, 0));
}

TEST_F(RenderableTest, HitTestMapsTheWorldPointIntoTheSkin)
{
    Renderable& r = placed(10, 10, {100, 0, 0});
    // The inverse is made in updateVisuals, so the flag must be set before that call. World x 95
    // then maps to -5, the included left edge, and 105 to 5, the excluded right one.
    r.bHasInvXform = true;
    r.updateVisuals();
    EXPECT_TRUE(r.hitTestSkin(95, 0, 0));
    EXPECT_FALSE(r.hitTestSkin(105, 0, 0));
}

TEST_F(RenderableTest, SingularTransformWithInverseIsFatal)
{
    Renderable r;
    r.bHasInvXform = true;
    // A zero scale on one axis flattens the transform, which then has no inverse.
    r.scale = {0, 1, 1};
    EXPECT_EXIT(r.updateVisuals(), ::testing::ExitedWithCode(255), "Matrix inversion failed.");
}

TEST_F(RenderableTest, BoundsTestsOnSkipVisibilityObjectsAreFatal)
{
    Renderable& a = placed(10, 10, {0, 0, 0});
    Renderable& b = placed(10, 10, {0, 0, 0});
    b.bSkipVisibility = true;
    // Bounds of such an object are not kept up to date, so testing against them ends the program,
    // whether it is the argument or the object asked.
    EXPECT_EXIT(a.collide(&b), ::testing::ExitedWithCode(255), "bSkipVisibility");
    EXPECT_EXIT(b.isPointInsideBounds(0, 0, 0, 1), ::testing::ExitedWithCode(255), "bSkipVisibility");
    EXPECT_EXIT(a.world2local(0, 0, 0), ::testing::ExitedWithCode(255), "bHasInvXform");
}

TEST_F(RenderableTest, OwnedSkinGoesWithTheRenderable)
{
    const int before = oxa.engineObjects.countChildren();
    {
        Renderable r;
        r.pSkin = new Skin;
        r.bOwnsSkin = true;
        // The renderable, the skin and the skin's vertex buffer.
        EXPECT_EQ(oxa.engineObjects.countChildren(), before + 3);
    }
    EXPECT_EQ(oxa.engineObjects.countChildren(), before);
}

TEST_F(RenderableTest, PlacementTravelsAsPropertiesAndTakesEffectWhenRead)
{
    Skin skin;
    skin.width = 8;
    skin.height = 8;
    oxa.resourceManager->addResource(&skin, u"ship:0");
    Renderable source;
    source.pSkin = &skin;
    source.position = {10, 20, 0};
    source.rotation = {0, 0, 1};
    source.scale = {2, 2, 1};
    source.color = 0x80FF0000;
    source.collisionSensitivity = 0.5f;
    source.updateVisuals();

    Packet packet(0, 256);
    source.netSerialize(packet);
    // The same netSerialize writes the source and, after the rewind, reads into the copy.
    packet.rewindToRead();
    Renderable copy;
    copy.netSerialize(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_EQ(copy.pSkin, &skin);
    EXPECT_EQ(copy.color, 0x80FF0000u);
    EXPECT_EQ(copy.collisionSensitivity, 0.5f);
    // The test does not call updateVisuals on the copy: reading must itself bring the transform
    // and the bounds up to date.
    EXPECT_EQ(copy.xform, source.xform);
    EXPECT_EQ(copy.boundsRadius, source.boundsRadius);

    // An owned skin is no property.
    copy.bOwnsSkin = true;
    const std::unique_ptr<PropertyContainer> properties(copy.getProperties());
    for (BasicLink* child = properties->firstChild; child; child = child->next)
        EXPECT_NE(static_cast<Property*>(child)->name, u"pSkin");
    // The skin lives on the stack, so ownership is given up before the copy's destructor could
    // delete it.
    copy.bOwnsSkin = false;
}

}  // namespace
