#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>
#include <string>

class FontQuad;

// A line of text that waits for its delay, shows for its duration with
// optional fades, and then ends. Its alpha is the top byte of its colour.
class TextLabel : public Renderable {
public:
    static constexpr int DEFAULT_PRINT_FLAGS = 5;

    TextLabel(float x, float y, float z, std::u16string text, FontQuad* font, uint32_t colour);

    // Only the label's own clock: no children, no state machine.
    void tick(double time, double dt) override;
    void render() override;

    // Squeezes the text into the width when it is wider, on x and y with
    // bUniform, else on x only.
    void fitWidth(float width, bool bUniform);
    bool isShowing() const { return delay <= 0 && age < duration; }

    bool bDeleteWhenDone = true;
    bool bShadow = true;
    double delay = 0;
    double duration = 999999.0;
    double fadeIn = 0;
    double fadeOut = 0;
    int printFlags = DEFAULT_PRINT_FLAGS;
    FontQuad* font;
    std::u16string text;
    double age = 0;
};
