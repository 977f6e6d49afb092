#pragma once

#include <string_view>

class Skin;

// A frame of a texture; a texture that is not registered, or a frame it
// does not have, ends the program, as every lookup does.
Skin* findSkin(std::u16string_view texture, int frame);
// This peer shows the game to a person: a client role that draws.
bool presentsGame();
// Plays a sound on a peer that presents the game; silent elsewhere.
void playGameSound(std::u16string_view name);
// Plays a sound stream from its start where the game is presented.
void playGameStream(std::u16string_view name);
