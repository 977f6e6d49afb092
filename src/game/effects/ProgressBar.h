#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>

class Quad;
class Texture;

// A bar that fills from 0 to 1: the background frame of a texture with its
// fill frame cut to the progress, growing from the left (or bottom) edge
// without stretching. The fill moves, scales and turns with the bar.
class ProgressBar : public Renderable {
public:
    // A negative background frame leaves the bar without a background.
    ProgressBar(Texture* texture, int backgroundFrame, int fillFrame, bool bVertical = false);

    void render() override;
    void updateVisuals() override;

    // Clamped to 0 to 1.
    void setProgress(float p);

    Texture* texture;
    int32_t fillFrame;
    bool bVertical;
    float progress = 0;
    Renderable fill;

private:
    const Quad& fillSource() const;
};
