#pragma once

#include <string_view>

struct Vec3;

// What enemies and items show and sound only where the game is presented
// to a person: a client that draws. The host and the headless clients make
// no effects and play nothing.
bool isFieldPresented();
// The sound panned by the point's place across the screen, its pitch
// raised by an offset in [low, high) that the engine's own generator draws.
void playSoundAt(std::u16string_view name, const Vec3& at, float low, float high);
// Shakes the camera of the play field.
void shakeField(float strength, double seconds);
