#pragma once

#include "game/effects/FrameSkin.h"

#include <cstdint>
#include <string>

// Border widths of a nine-slice frame in the order the frame takes them.
struct FrameBorders {
    int32_t left = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

// A frame of the menus over the named skin, its corners and edges kept at
// their own size while it is stretched to a size (0 or less keeps the skin's
// own), owned by the renderable that draws it.
FrameSkin* makeMenuFrame(const std::u16string& skinName, float width, float height, FrameBorders borders = {});
// Gives an owned frame another size; 0 or less keeps that side.
void resizeMenuFrame(FrameSkin& frame, float width, float height);
