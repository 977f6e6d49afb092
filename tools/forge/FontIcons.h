#pragma once

#include "GlyphBitmap.h"

#include <optional>

// The icon glyphs that the texts and the menus write as control characters
// (0x01 to 0x10): marks, arrows, buttons' symbols, the key of prices. Drawn
// as white shapes one capital high, standing on the baseline.
bool isFontIcon(char16_t code);
// Nothing for a code that is not an icon.
std::optional<GlyphBitmap> drawFontIcon(char16_t code, int capitalHeight);
