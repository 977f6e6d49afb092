#pragma once

#include "engine/object/OxaBase.h"

class Sound;
class SoundChannel;

// The one playing channel of a game object (an engine, a beam, a sizzle),
// panned by where the object's horizontal position shows through the play
// field's zoom and camera. Only a peer that shows the
// game plays it.
class PositionalSound : public OxaBase {
public:
    static constexpr double FADE_OUT = 0.25;

    PositionalSound() = default;
    // Fades the channel out.
    ~PositionalSound() override;

    // The pan of a point of the virtual screen, -1 at its left edge and +1
    // at its right, held there beyond the edges.
    static float panAt(float x);
    // The pan of a point of the play field seen through the game's zoom and
    // camera distance.
    static float panOfFieldPoint(float x);

    // Cross-fades from the running channel to a fresh one of the sound. y
    // and z are not used.
    virtual void play(Sound* sound, float x, float y, float z, float frequencyRatio, float volume, double fadeIn);
    virtual void updatePan(float x);
    virtual void setFrequency(float ratio, double seconds);
    // Fades the channel to silence and lets it go.
    virtual void stop(double seconds);

    bool isPlaying() const { return channel != nullptr; }

    SoundChannel* channel = nullptr;

private:
    void release(double fade);
};
