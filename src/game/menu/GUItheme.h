#pragma once

#include <array>
#include <string>

class FontQuad;
class Skin;

// A widget that a theme can style: border widths and three frame slots that
// it owns.
class StyledWidget {
public:
    StyledWidget() = default;
    virtual ~StyledWidget();
    StyledWidget(const StyledWidget&) = delete;
    StyledWidget& operator=(const StyledWidget&) = delete;

    // The three frames: skin 1 of the texture, then skin 2, then skin 0.
    void applyFrameTexture(const std::u16string& texture);

    // Left, top, right, bottom.
    std::array<int, 4> borders{};
    std::array<Skin*, 3> frames{};

private:
    void deleteFrames();
};

// Maps a numbered widget style to a frame texture, with the layout numbers
// and the font of its look.
class GUItheme {
public:
    GUItheme(int controlHeight, int spacing, int frameWidth, int margin, FontQuad* font);
    virtual ~GUItheme() = default;

    virtual void setStyle(StyledWidget& widget, int style) = 0;

    int controlHeight;
    int spacing;
    int frameWidth;
    std::array<int, 4> margins;
    FontQuad* font;
};

// The framed, bevelled look.
class GUIthemeStandard : public GUItheme {
public:
    GUIthemeStandard();

    void setStyle(StyledWidget& widget, int style) override;
};

// One generic frame for every visible style.
class GUIthemeMinimal : public GUItheme {
public:
    GUIthemeMinimal();

    void setStyle(StyledWidget& widget, int style) override;
};
