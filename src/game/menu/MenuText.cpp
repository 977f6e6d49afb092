/*
 * Wraps text into lines of coloured runs and measures them. The text is cut at its break
 * characters, each piece is turned into characters with their colours, line ends are chosen by
 * measured width, and neighbours of one colour are gathered into runs. The current colour is
 * passed by reference from piece to piece, so it outlasts a line break.
 */
#include "game/menu/MenuText.h"

#include "engine/media/FontQuad.h"
#include "game/effects/TextLine.h"

namespace MenuText {

namespace {

constexpr char16_t LINE_BREAK = u'|';
constexpr char16_t SPACE = u' ';

// One character of a text, in the colour in force where it stands.
struct Glyph {
    char16_t c;
    uint32_t colour;
};

// The characters of one '|'-separated line with their colours.
std::vector<Glyph> colourGlyphs(std::u16string_view line, uint32_t& colour)
{
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != COLOUR_MARKER) {
            glyphs.push_back({line[i], colour});
            continue;
        }
        // A marker with no valid code after it is dropped alone, and the characters behind it stay
        // in the text.
        if (const auto parsed = parseColourCode(line.substr(i + 1))) {
            colour = *parsed;
            // This steps over the code; the loop's own increment accounts for the marker.
            i += COLOUR_CODE_LENGTH;
        }
    }
    return glyphs;
}

Line makeLine(FontQuad& font, const std::vector<Glyph>& glyphs, size_t begin, size_t end)
{
    Line line;
    for (size_t i = begin; i < end; ++i) {
        if (line.runs.empty() || line.runs.back().colour != glyphs[i].colour)
            line.runs.push_back({u"", glyphs[i].colour, 0});
        line.runs.back().text.push_back(glyphs[i].c);
    }
    for (Run& run : line.runs) {
        // Runs are measured one by one, and the line's width is their sum.
        run.width = measure(font, run.text);
        line.width += run.width;
    }
    return line;
}

float widthOf(FontQuad& font, const std::vector<Glyph>& glyphs, size_t begin, size_t end)
{
    std::u16string text;
    for (size_t i = begin; i < end; ++i)
        text.push_back(glyphs[i].c);
    return measure(font, text);
}

// Breaks after the last space that keeps the line within the width; a word
// longer than the width stands alone on its line.
void wrapGlyphs(FontQuad& font, const std::vector<Glyph>& glyphs, float maxWidth, std::vector<Line>& lines)
{
    size_t begin = 0;
    // An empty piece still yields a line, so two breaks in a row leave a blank line between their
    // neighbours.
    if (glyphs.empty()) {
        lines.push_back({});
        return;
    }
    while (begin < glyphs.size()) {
        size_t end = begin;
        size_t lastFit = begin;
        while (end < glyphs.size()) {
            // A step takes the spaces before a word together with the word, so both count towards
            // the width.
            size_t wordEnd = end;
            while (wordEnd < glyphs.size() && glyphs[wordEnd].c == SPACE)
                ++wordEnd;
            while (wordEnd < glyphs.size() && glyphs[wordEnd].c != SPACE)
                ++wordEnd;
            // The first word is accepted whatever its width, which guarantees progress. At 10
            // units a character and a limit of 50, "aa bb cc" keeps "aa bb" at exactly 50 and
            // breaks before "cc".
            if (lastFit != begin && widthOf(font, glyphs, begin, wordEnd) > maxWidth)
                break;
            lastFit = wordEnd;
            end = wordEnd;
        }
        lines.push_back(makeLine(font, glyphs, begin, lastFit));
        begin = lastFit;
        // Spaces at the break are dropped, while those opening a piece are kept as an indent.
        while (begin < glyphs.size() && glyphs[begin].c == SPACE)
            ++begin;
    }
}

}  // namespace

float measure(FontQuad& font, std::u16string_view text)
{
    float width = 0;
    float height = 0;
    font.measureText(width, height, false, nullptr, 0, text);
    return width;
}

std::vector<Line> wrap(FontQuad& font, std::u16string_view text, float maxWidth)
{
    std::vector<Line> lines;
    uint32_t colour = DEFAULT_COLOUR;
    size_t start = 0;
    while (true) {
        const size_t breakAt = text.find(LINE_BREAK, start);
        const std::u16string_view piece = text.substr(start, breakAt == std::u16string_view::npos ? text.npos
                                                                                                 : breakAt - start);
        wrapGlyphs(font, colourGlyphs(piece, colour), maxWidth, lines);
        if (breakAt == std::u16string_view::npos)
            return lines;
        start = breakAt + 1;
    }
}

}  // namespace MenuText
