#pragma once

#include "engine/media/Renderable.h"

// A sprite that waits, fades in, holds, fades out and then goes: the logos
// and titles of the start-up screens. Its alpha is the colour's top byte.
class FadingSprite : public Renderable {
public:
    void tick(double time, double dt) override;
    void render() override;

    bool bDeleteWhenDone = true;
    double delay = 0;
    double duration = 999999;
    double fadeIn = 0;
    double fadeOut = 0;
    double age = 0;

protected:
    // Whether it is drawn: not while the delay runs.
    bool isShowing() const { return delay <= 0; }
};
