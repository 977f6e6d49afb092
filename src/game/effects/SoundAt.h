#pragma once

#include <string_view>

struct Vec3;

// What the game shows and sounds at a place of the play field, only where
// the game is presented to a person: a client that draws. The host and the
// headless clients make no effects and play nothing.
bool isFieldPresented();

// A sound at a point of the field, panned by the point's x, at the
// frequency ratio 1 + an offset drawn by the engine's own generator between
// low and high.
void playSoundAt(std::u16string_view name, const Vec3& at, float low, float high);
// A member of the sound group, unless the group refuses for now.
void playGroupAt(std::u16string_view group, const Vec3& at, float low, float high);
// Shakes the camera of the play field.
void shakeField(float strength, double seconds);

// How the play field is seen from where its sounds are heard.
struct FieldListener {
    float zoom = 1;
    // The camera's distance in front of the field, 0 for the default.
    float cameraZ = 0;
};

// The game's world hands the effects its play field through these, as the
// effects know nothing of the world: the listener of the peer running now
// (false while it runs no game) and the shake of that peer's field. Either
// may be null.
struct FieldHooks {
    bool (*listener)(FieldListener& into) = nullptr;
    void (*shake)(float strength, double seconds) = nullptr;
};
void setFieldHooks(const FieldHooks& hooks);
// The listener of the peer running now, the default one without a game.
FieldListener fieldListener();
