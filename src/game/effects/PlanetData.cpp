/*
 * Answers questions about a planet from a constant table indexed by its number. The table stores
 * ids instead of strings, so tip texts are fetched in the language, input mode and key bindings
 * current at the call. Music takes two steps: getPlanetMusic gives a Music value, and
 * musicEnum2SoundStream turns that into a stream. Numbers outside the table count as errors for
 * hyperspace, music and starfield, but give an empty text for tips.
 */
#include "game/effects/PlanetData.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "game/records/GameConfiguration.h"
#include "game/records/Global.h"

#include <array>

namespace PlanetData {
namespace {

// A tip of the table: none, a plain text, or a text naming a key.
enum class TipKind { NONE, TEXT, MISSILE_KEY, PAUSE_KEY };

// A default Tip has kind NONE, and its text id is then not read.
struct Tip {
    TipKind kind = TipKind::NONE;
    TextId text = TextId(0);
};

struct Planet {
    bool bHyperspace;
    int32_t music;
    int32_t starfieldStyle;
    Tip tip;
    Tip touchTip;  // in touch mode
};

constexpr Tip NO_TIP{};

constexpr Tip text(TextId id)
{
    return {TipKind::TEXT, id};
}

// The row's position is the planet number, starting at 0. A missing row would still compile and
// leave a zeroed one at the end, so PLANETS and the rows have to change together.
constexpr std::array<Planet, PLANETS> PLANET_TABLE{{
    {true, MUSIC_GAME1, 0, text(TextId::TIPAUTOFIRE), text(TextId::IOS_TIPAUTOFIRE)},
    {false, MUSIC_GAME2, 0, {TipKind::MISSILE_KEY, TextId::TIPMISSILES}, text(TextId::IOS_TIPMISSILES)},
    {true, MUSIC_GAME3, 0, text(TextId::TIPHEAT), text(TextId::TIPHEAT)},
    {true, MUSIC_WIN, 0, text(TextId::TIPSIMULTANEOUSFIRE), text(TextId::CONTROLMETHODCHANGE)},
    {true, MUSIC_GAME1, 0, text(TextId::TIPOVERHEAT), text(TextId::TIPOVERHEAT)},
    {false, MUSIC_GAME2, 0, text(TextId::TIPSLOWFIRE), text(TextId::TIPSLOWFIRE)},
    {true, MUSIC_GAME_RETRO, 2, text(TextId::TIPKEYS), text(TextId::TIPKEYS)},
    {true, MUSIC_WIN, 1, text(TextId::TIPWEAKNESS), text(TextId::TIPWEAKNESS)},
    {true, MUSIC_GAME1, 0, {TipKind::PAUSE_KEY, TextId::TIPPAUSE}, NO_TIP},
    {true, MUSIC_GAME2, 3, text(TextId::TIPRESISTMISSILES), text(TextId::TIPRESISTMISSILES)},
    {true, MUSIC_GAME3, 0, NO_TIP, NO_TIP},
    {false, MUSIC_THEME, 0, NO_TIP, NO_TIP},
}};

// Indexed by Music, so the order must follow the enum: MUSIC_WIN is 7 and finds musicWin. The
// entry for MUSIC_NONE is null and must not reach the lookup.
constexpr std::array<const char16_t*, MUSIC_COUNT> MUSIC_STREAMS{
    nullptr,          u"musicGame1",     u"musicGame2", u"musicGame3", u"musicGameRetro",
    u"musicBossFight", u"musicEggCannon", u"musicWin",   u"musicTheme",
};

// The escape key's input code.
constexpr int32_t PAUSE_KEY = 1;

bool isTouchInput()
{
    return OXA_MEDIA->input->inputMode == OxaInput::INPUT_TOUCH;
}

std::u16string languageText(TextId id)
{
    return OXA_CORE->language->getText(id);
}

std::u16string keyName(int32_t code)
{
    return OXA_CORE->language->keyNameInText(code);
}

// A game without the application, as the pilots fly, names the default key.
int32_t missileKey()
{
    return playerSettings().keyBindings[GameConfigurationFields::MISSILE][0];
}

std::u16string tipText(const Tip& tip)
{
    switch (tip.kind) {
    case TipKind::NONE:
        return {};
    case TipKind::TEXT:
        return languageText(tip.text);
    case TipKind::MISSILE_KEY:
        // The fetched text is a format that takes the key's name. The binding is read at each
        // call, so a rebound key shows up in the next tip.
        return formatString(languageText(tip.text), keyName(missileKey()));
    case TipKind::PAUSE_KEY:
        return formatString(languageText(tip.text), keyName(PAUSE_KEY));
    }
    return {};
}

// One of n hints, by the engine's own generator.
TextId pickHint(TextId first, int n)
{
    // Needs the n hints to have consecutive ids, starting at first: with n = 2 the result is first
    // or the id after it. n must not be 0.
    return TextId(int(first) + oxaRandom() % n);
}

bool isPlanet(int32_t planet)
{
    return planet >= 0 && planet < PLANETS;
}

}  // namespace

bool enterHyperspace(int32_t planet)
{
    OXA_ASSERT(planet < 12);
    OXA_ASSERT(planet >= 0);
    return PLANET_TABLE[size_t(planet)].bHyperspace;
}

int32_t getPlanetMusic(int32_t planet)
{
    if (!isPlanet(planet))
        OXA_FATAL(u"Should not be here");
    return PLANET_TABLE[size_t(planet)].music;
}

int32_t getStarfieldStyle(int32_t planet)
{
    // One past the last planet is allowed here and gets the normal style: 11 reads the last row,
    // 12 gives 0, and 13 is an error.
    if (planet == PLANETS)
        return 0;
    if (!isPlanet(planet))
        OXA_FATAL(u"Should not be here");
    return PLANET_TABLE[size_t(planet)].starfieldStyle;
}

SoundStream* musicEnum2SoundStream(int32_t music)
{
    if (music < 0 || music >= MUSIC_COUNT)
        OXA_FATAL(u"Should not be here.");
    // Has to come before the lookup, which would otherwise build a string from the null entry. The
    // cast after it is unchecked, so the resource of that name must be a SoundStream.
    if (music == MUSIC_NONE)
        return nullptr;
    return static_cast<SoundStream*>(OXA_OBJECTS->resourceManager->find(true, MUSIC_STREAMS[size_t(music)]));
}

std::u16string getTipText(int32_t planet)
{
    if (!isPlanet(planet))
        return {};
    const Planet& row = PLANET_TABLE[size_t(planet)];
    // The two columns may differ in more than wording: planet 8 names the pause key in its normal
    // tip and has no tip at all in touch mode.
    return tipText(isTouchInput() ? row.touchTip : row.tip);
}

std::u16string getGameOverTipText(int32_t planet, int32_t wave)
{
    constexpr int32_t BOSS_WAVE = 9;
    const bool bBoss = wave == BOSS_WAVE;
    // The cases exclude one another, and anything they leave out gets no hint. Planet 7, for
    // example, has hints for waves 0 to 7 and one for wave 9, but none for wave 8. A planet number
    // outside the table matches nothing.
    if (bBoss && (planet == 1 || planet == 4 || planet == 8))
        return languageText(pickHint(TextId::TIPCRAB1, 2));
    if (planet == 7 && wave >= 0 && wave <= 7)
        return languageText(pickHint(TextId::TIPSUPERNOVA1, 3));
    if (planet == 7 && bBoss)
        return languageText(TextId::TIPAPPLECORE);
    if (planet == 9 && bBoss)
        return languageText(pickHint(TextId::TIPCHEF1, 2));
    return {};
}

}  // namespace PlanetData
