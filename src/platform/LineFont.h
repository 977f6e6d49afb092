#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A system font that rasterises one line of text at a time, white on black,
// measured the way the engine's text layout expects: the advance widths of
// the characters, plus how far the first character reaches left of the pen
// and the last one right of its advance.
//
// "Arial" is drawn with Liberation Sans, "Impact" with DejaVu Sans Bold, any
// other face with DejaVu Sans.
class LineFont {
public:
    struct Extent {
        int width = 0;   // the sum of the advances
        int height = 0;  // the cell height
        // The first character's left-side bearing and the last character's
        // advance minus its right edge (negative when the ink sticks out).
        int firstA = 0;
        int lastC = 0;
    };

    // Null when no font file can be opened.
    static std::unique_ptr<LineFont> open(const std::string& faceName, int cellHeight);
    ~LineFont();
    LineFont(const LineFont&) = delete;
    LineFont& operator=(const LineFont&) = delete;

    Extent measure(std::u16string_view text) const;
    // Draws the line with its pen starting at (x, 0) into a top-down image of
    // 0xAARRGGBB pixels: opaque black behind, grey levels of coverage.
    void render(std::u16string_view text, uint32_t* pixels, int width, int height, int x) const;

    int getAscent() const { return ascent; }

private:
    struct Face;
    LineFont(std::unique_ptr<Face> face, int cellHeight, int ascent);

    std::unique_ptr<Face> face;
    int cellHeight;
    int ascent;
};

}  // namespace platform
