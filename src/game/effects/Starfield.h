#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/InterpolatedValue.h"

#include <cstdint>

// The scrolling star background: one tileable star picture repeated over
// the camera's whole view, scrolled at a speed and in a direction that both
// ease to new targets. A hyperspace starfield shows the stretched hyperspace
// picture whatever its style.
class Starfield : public Renderable {
public:
    enum Style { STYLE_NORMAL = 0, STYLE_RED = 1, STYLE_GREEN = 2, STYLE_CYAN = 3, STYLE_COUNT };

    explicit Starfield(bool bHyperspace);

    void tick(double time, double dt) override;
    void render() override;

    // A style outside the table keeps the current picture.
    void setStyle(int32_t newStyle);

    // Units per second and radians; the owner gives them new targets.
    InterpolatedValue speed;
    InterpolatedValue direction;
    Vec3 offset;
    bool bHyperspace;
    int32_t style = STYLE_NORMAL;

private:
    bool isDrawn() const;
    void drawTiles(float left, float top, float right, float bottom);
};
