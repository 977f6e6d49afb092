#pragma once

#include "engine/media/Renderable.h"

#include <vector>

class Quad;
class Texture;

// A stand-in for a class of the effects (see StandIn.h).

// A horizontal bar drawn from two frames of one texture: the background
// frame whole and the fill frame cut at the right to the progress. Its left
// end sits at its position.
class ProgressBar : public Renderable {
public:
    ProgressBar(Texture* texture, int backgroundFrame, int fillFrame);

    void render() override;
    // Clamped to 0 to 1.
    void setProgress(float fraction);

    float progress = 0;

private:
    Renderable* background;
    Renderable* fill;
    const Quad* fillSource;
};
