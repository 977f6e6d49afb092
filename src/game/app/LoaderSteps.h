#pragma once

#include "game/app/Loader.h"

#include <array>
#include <string_view>
#include <vector>

class FontQuad;
class Global;

// One of the game's five fonts: its glyph pages, its metrics and where the
// game keeps it.
struct GameFontSpec {
    std::u16string_view name;
    std::u16string_view textureBase;
    std::u16string_view fileBase;
    int spaceWidth;
    int glyphSpacing;
    // At the double graphics scale.
    int glyphSpacingHq2x;
    // Rows from a glyph cell's top to the top of the capitals and of the
    // lower-case letters: composed accents sit just above them.
    int uppercaseLine;
    int lowercaseLine;
    bool bCached;
    bool bWhiteCache;
    bool bPixelScaling;
    // Only the first page, from character 33, without composed accents.
    bool bFirstPageOnly;
    FontQuad* Global::* field;
};

extern const std::array<GameFontSpec, 5> GAME_FONTS;

// The first screen of the loader, the music, the settings, every texture,
// sound and sound group of the resource table, the language, the fonts and
// the hand-over to the rest of the start-up, in that order.
std::vector<Loader::Step> gameLoadingSteps();

// The language step: the edition's only language, the system's (default
// language -2), the one chosen before (0 or more) or, for any other negative
// default, the player's choice on the language screen, which it pushes.
void chooseLanguageMode(Loader& loader);

// Every texture of the resource table as the loader makes it, owned by the
// owner and registered by name and frame: the pictures' sizes, frames and
// origins, their pixels left in the archive until something draws them. A
// game that shows nothing (a headless one) reads the same sizes as one
// that is shown.
void loadGameTextures(OxaBase& owner);
// Every sound, sound group and stream of the resource table, owned by the
// owner and registered by name, their samples left in the archive until
// something plays them: a game that shows nothing asks for the same sounds
// as one that is shown.
void loadGameSounds(OxaBase& owner);
