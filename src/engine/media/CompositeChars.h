#pragma once

#include <span>

// An accented letter that bitmap fonts compose from the image of a base
// letter and the image of an accent, for the languages that ask for it. The
// data forge lays out the font pages for the same letters.
struct CompositeChar {
    char16_t target;
    char16_t base;
    char16_t accent;
    // The accent keeps its own place (cedilla, ogonek): it is drawn at the
    // line's top like any glyph, instead of being raised over the letter.
    bool bOwnPlace;
};

// The code unit whose glyph is the dotless i, the base of the accented i's.
inline constexpr char16_t DOTLESS_I_POSITION = 0x7F;

// The letters a code page composes (1250 and 1252); empty for the others.
std::span<const CompositeChar> compositeChars(int codePage);
