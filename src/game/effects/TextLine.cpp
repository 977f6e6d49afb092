/*
 * Cuts text into measured lines and coloured runs, which are kept as child objects. A block finds
 * its breaks by measuring candidate stretches as temporary lines, then builds each line with the
 * colour in force at its start; the line splits itself at well-formed colour markers and adds up
 * the widths of its runs. Left-to-right text is used up from the front and right-to-left text from
 * the back, with a sentinel space at the end that is reached last.
 */
#include "game/effects/TextLine.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int PRINT_FLAGS = 1;
constexpr char16_t FORCED_BREAK = u'|';
constexpr char16_t SPACE = u' ';
constexpr char16_t LAST_ICON_GLYPH = u'\u0010';

// The marker 0x1E lies in the middle range, so drawableText has to test for it before asking here.
bool isUndrawableControl(char16_t unit)
{
    return unit == u'\0' || (unit > LAST_ICON_GLYPH && unit < SPACE) || (unit >= u'\u007F' && unit <= u'\u009F');
}

std::optional<uint32_t> hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return uint32_t(c - u'0');
    if (c >= u'a' && c <= u'f')
        return uint32_t(c - u'a' + 10);
    if (c >= u'A' && c <= u'F')
        return uint32_t(c - u'A' + 10);
    return std::nullopt;
}

// The width of a line with its colour markers taking no room.
float measureLine(FontQuad* font, std::u16string_view text)
{
    return TextLine(font, DEFAULT_TEXT_COLOUR, text).width;
}

// Where the next line ends in what is left of the text (which ends with a
// sentinel space), or npos when the rest is the last line.
size_t findBreakForward(FontQuad* font, std::u16string_view rest, float maxWidth)
{
    // The last space up to which the text still fitted, used once a longer stretch turns out too
    // wide.
    size_t lastFit = std::u16string_view::npos;
    size_t from = 0;
    for (;;) {
        const size_t bar = rest.find(FORCED_BREAK, from);
        const size_t space = rest.find(SPACE, from);
        // npos is the largest size_t, so the minimum is npos only when neither separator is left.
        const size_t candidate = std::min(bar, space);
        if (candidate == std::u16string_view::npos)
            return std::u16string_view::npos;
        // With 10 per letter and a width of 50, "aa bb cc " fits at 2 and 5 but not at 8, so the
        // break is 5. When not even the first word fits, the line ends after that word and runs
        // over the width, as words are not split.
        if (measureLine(font, rest.substr(0, candidate)) > maxWidth)
            return lastFit != std::u16string_view::npos ? lastFit : candidate;
        if (candidate == bar)
            return candidate;
        lastFit = candidate;
        from = candidate + 1;
    }
}

// The same from the end, for texts stored in right-to-left display order
// (the sentinel space is then at the front): the line is what follows the
// break.
size_t findBreakBackward(FontQuad* font, std::u16string_view rest, float maxWidth)
{
    constexpr size_t NONE = std::u16string_view::npos;
    size_t lastFit = NONE;
    size_t end = rest.size();
    for (;;) {
        // Position 0 holds the sentinel; once the text after it has fitted, all that is left is
        // the last line.
        if (end == 0)
            return NONE;
        const std::u16string_view before = rest.substr(0, end);
        const size_t bar = before.rfind(FORCED_BREAK);
        const size_t space = before.rfind(SPACE);
        // A missing separator is npos and would win a plain comparison for the larger position, so
        // it is ruled out first.
        const bool bBar = bar != NONE && (space == NONE || bar > space);
        const size_t candidate = bBar ? bar : space;
        if (candidate == NONE)
            return NONE;
        if (measureLine(font, rest.substr(candidate + 1)) > maxWidth)
            return lastFit != NONE ? lastFit : candidate;
        if (bBar)
            return candidate;
        lastFit = candidate;
        end = candidate;
    }
}

// The colour in force after a text: the one its last well-formed marker sets.
uint32_t colourAfter(std::u16string_view text)
{
    // The scan can start from the default because the caller passes everything from the front of
    // the string, so no earlier marker is missed.
    uint32_t colour = DEFAULT_TEXT_COLOUR;
    for (size_t marker = text.find(COLOUR_MARKER); marker != std::u16string_view::npos;
         marker = text.find(COLOUR_MARKER, marker + 1))
        if (const std::optional<uint32_t> code = parseColourCode(text.substr(marker + 1)))
            colour = *code;
    return colour;
}

}  // namespace

// A broken code is then just text, so that a mistake in a text never stops
// the game.
std::optional<uint32_t> parseColourCode(std::u16string_view code)
{
    // The length is tested first, so neither front() nor the fixed index reads outside a short
    // view.
    if (code.size() < COLOUR_CODE_LENGTH || code.front() != u'{' || code[COLOUR_CODE_LENGTH - 1] != u'}')
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i + 1 < COLOUR_CODE_LENGTH; ++i) {
        const std::optional<uint32_t> digit = hexDigit(code[i]);
        if (!digit)
            return std::nullopt;
        value = value << 4 | *digit;
    }
    // "{FF8000}" becomes 0xFFFF8000. The default keeps its bare value, since with the top byte set
    // it would no longer compare equal to DEFAULT_TEXT_COLOUR.
    return value == DEFAULT_TEXT_COLOUR ? DEFAULT_TEXT_COLOUR : value | 0xFF000000u;
}

std::u16string drawableText(std::u16string_view text)
{
    std::u16string drawable;
    drawable.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Only the marker itself is judged by the code after it. When it is dropped, the
        // characters of the broken code still pass through the loop as plain text.
        const bool bKept =
            unit == COLOUR_MARKER ? parseColourCode(text.substr(i + 1)).has_value() : !isUndrawableControl(unit);
        if (bKept)
            drawable += unit;
    }
    return drawable;
}

float measureTextWidth(FontQuad* font, std::u16string_view text)
{
    float width = 0;
    float height = 0;
    font->measureText(width, height, false, nullptr, PRINT_FLAGS, text);
    return width;
}

TextLineSegment::TextLineSegment(FontQuad* font, uint32_t colour, std::u16string_view text)
    : text(text), width(measureTextWidth(font, text)), colour(colour)
{
}

TextLine::TextLine(FontQuad* font, uint32_t startColour, std::u16string_view text) : endColour(startColour)
{
    // An empty text gets one empty run, whereas a text of nothing but colour codes gets no run and
    // only changes endColour.
    if (text.empty()) {
        addSegment(font, text);
        return;
    }
    std::u16string piece;
    size_t i = 0;
    while (i < text.size()) {
        const size_t marker = text.find(COLOUR_MARKER, i);
        if (marker == std::u16string_view::npos) {
            piece += text.substr(i);
            break;
        }
        piece += text.substr(i, marker - i);
        const std::optional<uint32_t> colour = parseColourCode(text.substr(marker + 1));
        if (!colour) {
            // The broken marker stays in the current run, and the search goes on one character
            // later, so a good marker soon after it is still found.
            piece += COLOUR_MARKER;
            i = marker + 1;
            continue;
        }
        // The run must be added before endColour changes, because addSegment takes its colour from
        // there.
        if (!piece.empty())
            addSegment(font, piece);
        piece.clear();
        endColour = *colour;
        i = marker + 1 + COLOUR_CODE_LENGTH;
    }
    if (!piece.empty())
        addSegment(font, piece);
}

void TextLine::addSegment(FontQuad* font, std::u16string_view text)
{
    auto* segment = new TextLineSegment(font, endColour, text);
    width += segment->width;
    addChild(segment);
}

bool isRightToLeft(TextDirection direction)
{
    if (direction != TextDirection::LANGUAGE)
        return direction == TextDirection::RIGHT_TO_LEFT;
    // Without a language the answer is left to right.
    return OXA_CORE->language && OXA_CORE->language->isRightToLeft();
}

TextBlock::TextBlock(FontQuad* font, float maxWidth, float lineHeight, std::u16string_view text,
                     TextDirection direction)
    : lineHeight(lineHeight < 0 ? float(font->fontHeightScaled) : lineHeight)
{
    uint32_t colour = DEFAULT_TEXT_COLOUR;
    int lines = 0;
    // Each line starts in the shared colour and leaves its end colour there for the next. The
    // right-to-left loop relies on this only in part: it sets the colour anew before each call.
    const auto addLine = [&](std::u16string_view lineText) {
        auto* line = new TextLine(font, colour, lineText);
        colour = line->endColour;
        width = std::max(width, line->width);
        addChild(line);
        ++lines;
    };
    if (text.empty()) {
        addLine(text);
    } else if (isRightToLeft(direction)) {
        // The lines come from the end of the string, so each one starts in
        // the colour that the text before it in the string leaves in force,
        // not in the colour of the line laid out before it.
        std::u16string rest = SPACE + std::u16string(text);
        while (!rest.empty()) {
            const size_t cut = findBreakBackward(font, rest, maxWidth);
            if (cut == std::u16string::npos) {
                // This line begins at the front of the string, so no marker can stand before it.
                colour = DEFAULT_TEXT_COLOUR;
                addLine(std::u16string_view(rest).substr(1));
                break;
            }
            colour = colourAfter(std::u16string_view(rest).substr(0, cut));
            addLine(std::u16string_view(rest).substr(cut + 1));
            // Drops the break and the line after it, and keeps the sentinel at the front for the
            // next search. A cut at 0 empties the rest and ends the loop.
            rest.resize(cut);
        }
    } else {
        std::u16string rest = std::u16string(text) + SPACE;
        while (!rest.empty()) {
            const size_t cut = findBreakForward(font, rest, maxWidth);
            if (cut == std::u16string::npos) {
                addLine(std::u16string_view(rest).substr(0, rest.size() - 1));
                break;
            }
            addLine(std::u16string_view(rest).substr(0, cut));
            // If the last word is too wide, the cut is the sentinel itself; erasing it empties the
            // rest, so no extra blank line follows.
            rest.erase(0, cut + 1);
        }
    }
    // The gap under the last line does not count: three lines of 20 with a font height of 16 give
    // 60 - 4 = 56.
    height = float(lines) * this->lineHeight - (this->lineHeight - float(font->fontHeightScaled));
}
