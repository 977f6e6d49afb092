#pragma once

#include "game/effects/TextLine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FontQuad;

// The texts of the menus: lines broken at '|' and wrapped to a width, each
// line cut into runs of one colour at the colour markers of the language
// tables.
namespace MenuText {

// A run drawn in the colour of whoever draws the text.
constexpr uint32_t DEFAULT_COLOUR = DEFAULT_TEXT_COLOUR;

struct Run {
    std::u16string text;
    uint32_t colour = DEFAULT_COLOUR;
    float width = 0;
};

struct Line {
    std::vector<Run> runs;
    float width = 0;
};

// Greedy word wrap within maxWidth; a colour in force at the end of a line
// carries over to the next. A marker that is not followed by a well-formed
// colour is dropped.
std::vector<Line> wrap(FontQuad& font, std::u16string_view text, float maxWidth);

// The width of a plain line in the font, scaled.
float measure(FontQuad& font, std::u16string_view text);

}  // namespace MenuText
