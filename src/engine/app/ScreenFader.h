#pragma once

#include "engine/media/Renderable.h"
#include "engine/media/VertexBuffer.h"

#include <array>

// The full-screen wipe between screens: a black spiral arm that grows out of
// the middle of the screen and thickens until its turns touch and the screen
// is black, and shrinks back again. Its length grows with the square of the
// coverage, its width with the fourth power, and its last steps taper to
// nothing.
class ScreenFader : public Renderable {
public:
    static constexpr int STEPS = 384;
    static constexpr int STEPS_PER_TURN = 64;
    static constexpr int TAPER_STEPS = 56;

    ScreenFader();

    // Moves the coverage towards the target at one unit per second.
    void tick(double time, double dt) override;
    void render() override;

    // Fills the core strip and the two soft-edge strips for coverage v.
    void buildStrips(float v);

    // 0 nothing drawn ... 1 the screen covered. The game writes both: target
    // 1 covers the screen, both 1 cover it at once, target 0 uncovers it.
    float fadeValue = 0;
    float fadeTarget = 0;
    std::array<float, STEPS> spiralRadii{};
    // The game's detail option; the soft edges are drawn from 1 on.
    int detailOption = 0;

    // Two vertices per step: inner then outer point of the band, its inner
    // fringe, its outer fringe.
    VertexBuffer core{2 * STEPS};
    VertexBuffer innerEdge{2 * STEPS};
    VertexBuffer outerEdge{2 * STEPS};
};
