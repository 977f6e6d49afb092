#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/TextLine.h"

#include <cstdint>
#include <memory>
#include <string_view>

class FontQuad;
class FrameSkin;

// The comic bubble in which ships and cutscene characters say short texts:
// a frame sized to the wrapped text, shown for a time and then gone. The
// frame is cut in nine, so its corners and tail keep their size.
class SpeechBubble : public Renderable {
public:
    // With an owner the frame has a tail; the alternate style is orange.
    SpeechBubble(OxaBase* owner, bool bAlternate);
    ~SpeechBubble() override;

    void tick(double time, double dt) override;
    void render() override;

    // A wrap width or duration of 0 or less takes the default; an empty
    // text ends the bubble.
    void setText(float wrapWidth, std::u16string_view text, double duration);

    // The colour a run of the text is drawn in: its own, or the bubble's
    // where the text leaves the colour to the speaker.
    uint32_t runColour(uint32_t segmentColour) const;

    // How far the top of the text stands above the frame's lower edge: the
    // text stands on the middle of the bubble's body, above its tail, raised
    // a little.
    float textTop() const;

    bool bDeleteWhenDone = true;
    OxaBase* owner;
    FontQuad* font;
    TextBlock* textBlock = nullptr;
    uint32_t textColour;
    double remainingTime = 0;
    // The frame's size; its lower left corner is at the bubble's position.
    float frameWidth = 0;
    float frameHeight = 0;
    float tailHeight = 0;
    // Left, top, bottom and right borders of the frame picture, in its
    // texels, that stay unstretched.
    static constexpr int32_t BORDER_LEFT = 25;
    static constexpr int32_t BORDER_TOP = 15;
    static constexpr int32_t BORDER_BOTTOM = 25;
    static constexpr int32_t BORDER_RIGHT = 15;
    // How far below the frame its shadow falls.
    static constexpr float SHADOW_DROP = 4;
    // How far a tail reaches below the body of the frame picture: a tailed
    // frame is that much taller than the text asks, so its body holds it.
    static constexpr float TAIL_HEIGHT = 16;
    std::unique_ptr<FrameSkin> frame;

private:
    void drawFrame(uint32_t colour, const Vec3& offset);
    void drawText();
};
