#pragma once

#include "game/menu/MenuWidget.h"

#include <cstdint>
#include <string>
#include <string_view>

class FontQuad;

// The base of every menu widget: a frame with a caption beside, above or
// inside it, a hint at the bottom of the screen while hovered, a hover
// highlight that fades, a squash-and-stretch pulse on a press, and the
// activated latch that its screen reads once per tick.
class MenuItem : public MenuWidget {
public:
    // Keypad codes of where the caption stands.
    enum CaptionLocation { CAPTION_LEFT = 4, CAPTION_INSIDE = 5, CAPTION_RIGHT = 6, CAPTION_ABOVE = 8 };
    static constexpr uint32_t SHADOW_COLOUR = 0x40000000;

    // Mirrored in x for right-to-left languages.
    MenuItem(const Vec3& position, std::u16string caption, std::u16string hint);

    void tick(double time, double dt) override;
    void render() override;
    // A quarter of the frame height below the centre.
    Vec3 getAnchor(int index) override;
    // Value items draw their value here, after the frames.
    virtual void drawDecoration(const Vec3&) {}
    virtual void activate();

    // Skin 0 of the texture frames the item, skin 1 the highlight.
    void setFrameTexture(const std::u16string& texture, int left, int top, int bottom, int right);
    void setWidth(int width);
    // No mirroring here.
    void setPosition(const Vec3& at);
    // The scale that fits the text into the frame's width less its height.
    float fitTextScale(std::u16string_view text);
    // Reads and clears the latch.
    bool wasActivated();

    float frameWidth() const;
    float frameHeight() const;

    float baseScale = 1.0f;
    int captionLocation;
    bool bDisabled = false;
    bool bShadow = true;
    bool bHovered = false;
    bool bForceHover = false;
    std::u16string caption;
    std::u16string hint;
    std::u16string disabledHint;
    bool activated = false;
    double highlight = 0;
    uint32_t normalColor = 0xFFBF80FF;
    uint32_t hoverColor = 0xFFFFFFFF;
    uint32_t captionColor = 0;
    uint32_t disabledColor = 0x808000FF;
    FontQuad* font;
    Renderable highlightFrame;
    float clickPulse = 0;

protected:
    // Text at an item-local offset, turned and scaled with the item.
    void drawItemText(std::u16string_view text, const Vec3& localOffset, int flags, float scaleFactor,
                      uint32_t colour, bool bShadowed);
    static void playClick();
    // Whether a pointer contact went down in this frame.
    static bool contactPressed();
    // The pointer of the screen being ticked or drawn, in world units.
    static Vec3 pointer();

private:
    void updateHover();
    void updatePulse(double dt);
    void drawFrameShadow();
    void drawHint();
    void drawCaption();
};
