#include "FontForge.h"

#include "engine/base/StringUtil.h"
#include "game/app/LoaderSteps.h"

#include <gtest/gtest.h>

namespace {

// The forge lays out its glyph cells for the metrics the loader gives each
// font: both must name the same fonts, files, spacing and letter lines.
TEST(FontTable, TheForgeRendersTheFontsTheLoaderBuilds)
{
    ASSERT_EQ(bitmapFonts().size(), GAME_FONTS.size());
    for (size_t i = 0; i < GAME_FONTS.size(); ++i) {
        const GameFontSpec& game = GAME_FONTS[i];
        const BitmapFontSpec& forged = bitmapFonts()[i];
        SCOPED_TRACE(forged.name);
        EXPECT_EQ(wideToUtf8(game.name), forged.name);
        EXPECT_EQ(wideToUtf8(game.fileBase), forged.fileBase);
        EXPECT_EQ(game.glyphSpacing, forged.glyphSpacing);
        EXPECT_EQ(game.uppercaseLine, forged.uppercaseLine);
        EXPECT_EQ(game.lowercaseLine, forged.lowercaseLine);
        EXPECT_EQ(game.bFirstPageOnly, forged.bSinglePage);
        EXPECT_EQ(game.bFirstPageOnly ? 33 : 0, forged.firstPosition);
    }
}

}  // namespace
