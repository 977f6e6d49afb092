/*
 * Drives a pointer on a faked input and screen, one simulated sixtieth of a second per tick, then
 * reads its skin, placement and colour. The fixture installs the input and the current screen
 * before a pointer exists. Tests change those two objects and tick again, since the pointer takes
 * up new state in tick.
 */
#include "engine/app/MousePointer.h"

#include "engine/media/Context.h"
#include "engine/media/ContextInput.h"
#include "engine/media/DrawingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Contact 0 held or not, and the input mode.
class HeldInput : public ContextInput {
public:
    bool isContactDown(int n) override { return n == 0 && bHeld; }
    int inputMode() override { return mode; }

    bool bHeld = false;
    int mode = 1;
};

class MousePointerTest : public DrawingFixture {
protected:
    MousePointerTest()
    {
        ContextInput::install(&input);
        oxa.currentContext = &screen;
    }
    // Uninstalls the input while the member still exists; otherwise the installed pointer would
    // dangle during the base fixture's teardown.
    ~MousePointerTest() override { ContextInput::install(nullptr); }

    // Ticks the pointer `frames` times at 60 frames a second.
    void run(MousePointer& pointer, int frames)
    {
        for (int i = 0; i < frames; ++i)
            pointer.tick(0, 1.0 / 60);
    }

    int shownSkin(const MousePointer& pointer)
    {
        // Gives the skin's index in the texture. A skin that isn't in the list gives the list's
        // size, which matches none of the expected indices.
        const auto& skins = pointerTexture->skins;
        return int(std::find(skins.begin(), skins.end(), pointer.pSkin) - skins.begin());
    }

    HeldInput input;
    Context screen;
};

TEST_F(MousePointerTest, APressRunsThroughTheFramesInAnEighthOfASecondAndBack)
{
    addPointerFrames(3);
    MousePointer pointer;
    EXPECT_EQ(shownSkin(pointer), 0);
    input.bHeld = true;
    // Four ticks are 0.067 s, a blend of about 0.53 and so short of the last frame; eight are
    // 0.133 s, just past the full 0.125 s.
    run(pointer, 4);
    EXPECT_EQ(shownSkin(pointer), 1);
    run(pointer, 4);
    EXPECT_EQ(shownSkin(pointer), 3) << "fully pressed after 0.125 s";
    run(pointer, 30);
    EXPECT_FLOAT_EQ(pointer.pressBlend, 1.0f);
    input.bHeld = false;
    run(pointer, 8);
    EXPECT_EQ(shownSkin(pointer), 0);
    EXPECT_FLOAT_EQ(pointer.pressBlend, 0.0f);
}

TEST_F(MousePointerTest, ASingleFrameShowsWhateverThePress)
{
    MousePointer pointer;
    input.bHeld = true;
    run(pointer, 10);
    EXPECT_EQ(shownSkin(pointer), 0);
}

TEST_F(MousePointerTest, FollowsThePointerOfTheScreenBeingTicked)
{
    MousePointer pointer;
    screen.mousePosition = {120, -45, 7};
    run(pointer, 1);
    EXPECT_EQ(pointer.position, Vec3(120, -45, 0));
    EXPECT_FLOAT_EQ(pointer.xform.m[3][0], 120 - pointer.pSkin->origin.x) << "the placement is updated";
}

TEST_F(MousePointerTest, TouchInputHidesItInReleaseModeAndDimsItOtherwise)
{
    struct Case {
        bool bReleaseMode;
        int mode;
        bool bHidden;
        uint32_t alpha;
    };
    const Case cases[] = {{true, 2, true, 0xFF}, {true, 1, false, 0xFF}, {false, 2, false, 0x40}, {false, 1, false, 0xFF}};
    for (const Case& c : cases) {
        // The flag and mode are set before the pointer is built, and a new pointer per case keeps
        // hiding or dimming from carrying over.
        oxa.bReleaseMode = c.bReleaseMode;
        input.mode = c.mode;
        MousePointer pointer;
        run(pointer, 1);
        EXPECT_EQ(pointer.bHidden, c.bHidden) << c.bReleaseMode << " " << c.mode;
        EXPECT_EQ(pointer.color >> 24, c.alpha) << c.bReleaseMode << " " << c.mode;
    }
}

}  // namespace
