#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/TextLine.h"

#include <cstdint>
#include <string_view>

class FontQuad;

// One character that flies in from the right, stretched, after its delay
// and leaves to the left the same way at the end of its duration.
class AnimatedGlyph : public Renderable {
public:
    AnimatedGlyph(Skin* glyph, const Vec3& end, double delay, double duration);

    void tick(double time, double dt) override;

    Vec3 endPosition;
    double delay;
    double duration;
    double clock = 0;
};

// A whole text laid out in lines round an origin, shown per character as
// flying glyphs or per colour run as fading labels.
class AnimatedText : public OxaBase {
public:
    static constexpr int LAYOUT_CENTRE = 4;
    static constexpr int LAYOUT_RIGHT = 8;
    static constexpr int LAYOUT_MIDDLE = 0x10;
    static constexpr int LAYOUT_ABOVE = 0x20;

    AnimatedText(FontQuad* font, float x, float y, float z, bool bPerCharacter, int layoutFlags);

    void tick(double time, double dt) override;
    // Replaces what is shown; an empty text shows nothing.
    void setText(std::u16string_view text, double duration);

    int32_t wrapWidth;
    bool bFinishWhenEmpty = true;
    FontQuad* font;
    Vec3 origin;
    bool bPerCharacter;
    int32_t layoutFlags;

private:
    // Returns the x after the segment.
    float addGlyphs(const TextLineSegment& segment, uint32_t colour, float x, float y, double duration,
                    size_t& index, size_t length);
    float addLabel(const TextLineSegment& segment, uint32_t colour, float x, float y, double duration);
};
