#pragma once

#include "engine/object/OxaBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FontQuad;

// The colour value that stands for "whoever draws the text chooses".
constexpr uint32_t DEFAULT_TEXT_COLOUR = 1;

// A colour marker in a text is followed by its code "{RRGGBB}".
constexpr char16_t COLOUR_MARKER = u'\u001E';
constexpr size_t COLOUR_CODE_LENGTH = 8;

// The colour of a well-formed code at the start of the text after a marker
// (opaque, or the default for "{000001}"), or nothing.
std::optional<uint32_t> parseColourCode(std::u16string_view code);

// Text from a peer, a server or a player as the text drawer can take it:
// markup stays (well-formed colour codes, '|'), and so do the icon glyphs
// 0x01 to 0x10; a colour marker that starts no well-formed code and every
// other control character, which no font draws, are dropped.
std::u16string drawableText(std::u16string_view text);

// Texts follow the current language's reading order unless told otherwise.
enum class TextDirection { LANGUAGE, LEFT_TO_RIGHT, RIGHT_TO_LEFT };

// A run of one line drawn in one colour.
class TextLineSegment : public OxaBase {
public:
    TextLineSegment(FontQuad* font, uint32_t colour, std::u16string_view text);

    std::u16string text;
    float width = 0;
    uint32_t colour;
};

// One line cut into runs at its colour markers: the marker 0x1E followed by
// "{RRGGBB}" colours what follows; "{000001}" goes back to the default.
class TextLine : public OxaBase {
public:
    TextLine(FontQuad* font, uint32_t startColour, std::u16string_view text);

    TextLineSegment* firstSegment() const { return static_cast<TextLineSegment*>(firstChild); }

    float width = 0;
    // The colour in force after the line, where the next line starts.
    uint32_t endColour;

private:
    void addSegment(FontQuad* font, std::u16string_view text);
};

// A text wrapped greedily at spaces into lines no wider than a width; '|'
// forces a break. Right-to-left texts are stored in display order, so their
// lines are taken from the end.
class TextBlock : public OxaBase {
public:
    // A negative line height takes the font's.
    TextBlock(FontQuad* font, float maxWidth, float lineHeight, std::u16string_view text,
              TextDirection direction = TextDirection::LANGUAGE);

    TextLine* firstLine() const { return static_cast<TextLine*>(firstChild); }

    float width = 0;
    float height = 0;
    float lineHeight;
};

// The raw width of one line as the text classes measure it.
float measureTextWidth(FontQuad* font, std::u16string_view text);
bool isRightToLeft(TextDirection direction = TextDirection::LANGUAGE);
