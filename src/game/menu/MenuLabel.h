#pragma once

#include "game/menu/FadingSprite.h"

#include <cstdint>
#include <string>

class FontQuad;

// One line of text on a menu screen with the timing of a fading sprite:
// titles, descriptions and the runs of wrapped messages. The text is drawn
// at the label's position in its colour, whose alpha the fades scale.
class MenuLabel : public FadingSprite {
public:
    MenuLabel(const Vec3& position, FontQuad* font, uint32_t colour, int printFlags, std::u16string text);

    void render() override;

    FontQuad* font;
    uint32_t textColour;
    int printFlags;
    std::u16string text;
    bool bShadow = false;
};
