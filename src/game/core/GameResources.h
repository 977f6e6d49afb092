#pragma once

#include <string_view>

class Skin;

// A frame of a loaded texture, or null when the texture is not loaded (a
// game without its data, as the headless games are) or has no such frame.
Skin* findSkin(std::u16string_view texture, int frame);
// This peer shows the game to a person: a client role that draws.
bool presentsGame();
// Plays a loaded sound on a peer that presents the game; silent elsewhere.
void playGameSound(std::u16string_view name);
// Plays a loaded sound stream from its start where the game is presented.
void playGameStream(std::u16string_view name);
