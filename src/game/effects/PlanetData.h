#pragma once

#include <cstdint>
#include <string>

class SoundStream;

// The fixed facts of the twelve star systems of a game.
namespace PlanetData {

constexpr int32_t PLANETS = 12;

enum Music : int32_t {
    MUSIC_NONE = 0,
    MUSIC_GAME1,
    MUSIC_GAME2,
    MUSIC_GAME3,
    MUSIC_GAME_RETRO,
    MUSIC_BOSS_FIGHT,
    MUSIC_EGG_CANNON,
    MUSIC_WIN,
    MUSIC_THEME,
    MUSIC_COUNT
};

// Whether leaving the system goes through hyperspace.
bool enterHyperspace(int32_t planet);
int32_t getPlanetMusic(int32_t planet);
// 0 normal, 1 red, 2 green, 3 cyan; also for the system after the last.
int32_t getStarfieldStyle(int32_t planet);
// Null for no music.
SoundStream* musicEnum2SoundStream(int32_t music);
// The tip shown after leaving the system, in the current language and for
// the current input mode; empty for none.
std::u16string getTipText(int32_t planet);
// A hint for a game that ended on that wave of the system; empty for none.
// The choice between hints is local and need not agree between peers.
std::u16string getGameOverTipText(int32_t planet, int32_t wave);

}  // namespace PlanetData
