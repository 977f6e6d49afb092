#pragma once

#include "engine/base/TextId.h"
#include "engine/base/Vec3.h"

#include <string>

class BasicLink;
class CutsceneShip;
class EnergyPull;
class OxaBase;
class PositionalSound;
class ProgressBar;
class Renderable;
class Sound;
class SpeechBubble;

// What the story scenes do again and again on their stages: still pictures,
// free speech bubbles, sounds at a place and the music that plays on from
// scene to scene. Without the game's data the pictures are left out and the
// sounds stay silent, so that a scene still plays its timeline.
namespace cutscene {

std::u16string text(TextId id);

// A still picture ("texture:frame") at a point, appended to the parent.
Renderable* addSprite(OxaBase& parent, const std::u16string& skin, const Vec3& at);
// A glow that pulls streaks into a point; null without the game's data, as
// it would show nothing.
EnergyPull* makeEnergyPull(const Vec3& at, float size, int kind, double spawnRate, double growRate);
// The same, appended to the parent.
EnergyPull* addEnergyPull(OxaBase& parent, const Vec3& at, float size, int kind, double spawnRate, double growRate);
// A bar that crops a frame of a texture from its left, turned half round;
// null without the texture.
ProgressBar* makeBar(const std::u16string& texture, int fillFrame, const Vec3& at);

// Links the node into the parent's children just after one of them.
void insertAfter(OxaBase& parent, BasicLink* node, BasicLink* after);
// Unlinks a prop from the stage and deletes it.
void removeProp(OxaBase& stage, Renderable* prop);

// A bubble said by no actor, in the normal or the alternate style,
// appended to the stage; none without the application object's fonts.
SpeechBubble* addFreeBubble(OxaBase& stage, OxaBase* owner, const Vec3& at, bool bMirrored, std::u16string_view words,
                            double duration, bool bAlternate = false);

// An acting ship at a place and heading whose engine starts at a thrust and
// follows its targets at a rate per second, appended to the stage.
CutsceneShip* addShip(OxaBase& stage, CutsceneShip* ship, const Vec3& at, float heading, float thrust,
                      float thrustRate);
// A new target for a ship's thrust, reached at the ship's own rate.
void setThrust(CutsceneShip* ship, float target);
// A ship coming out of a gate at a progress from 0 to 1: it grows from
// nothing to full size through six turns that end at heading 0.
void spinIn(CutsceneShip& ship, float progress);
// A ship going into a gate: six turns while it shrinks to nothing.
void spinOut(CutsceneShip& ship, float progress);

// Null without the game's data.
Sound* findSound(const std::u16string& name);
// A looping sound at a place that fades in; silent without the sound.
void startHum(PositionalSound& hum, const std::u16string& sound, const Vec3& at, float frequencyRatio, float volume,
              double fadeIn);

// A sound once, panned by x across the screen, at the frequency ratio 1 plus
// an offset between low and high.
void playAt(std::u16string_view sound, const Vec3& at, float low, float high);
// A sound once at a place whose pan then slides to another over a time.
void playPanning(std::u16string_view sound, const Vec3& at, float panTo, double seconds);
// A sound once at a volume, where the game is shown.
void play(std::u16string_view sound, float volume);
// A sound once at a place, frequency ratio and volume, played through to
// its end.
void playOnce(std::u16string_view sound, const Vec3& at, float frequencyRatio, float volume);
// A member of a sound group at a place, frequency ratio and volume, played
// through to its end; silent when the group refuses for now.
void playGroupMember(std::u16string_view group, const Vec3& at, float frequencyRatio, float volume);

// The music that plays slides to a volume; when forgotten, the next scene's
// music starts afresh.
void slideMusic(float volume, double seconds, bool bForget = false);

}  // namespace cutscene
