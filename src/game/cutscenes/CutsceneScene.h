#pragma once

#include "engine/app/ContextBlender.h"
#include "engine/base/Vec3.h"
#include "engine/media/Camera.h"

#include <string>

class AnimatedText;
class CutsceneShip;
class ScreenFader;
class SoundStream;

// A story scene: a screen with its own clock and a gliding camera. A scene
// class builds its props on the stage in its constructor and runs its
// timeline in tickContents, calling this tickContents at the end so that the
// stage and the subtitle line move on every frame. Scenes live only on the
// peers that play a story stack and are never replicated.
class CutsceneScene : public ContextBlender {
public:
    CutsceneScene();

    // Starts the scene's music unless it plays already, so music carries on
    // from scene to scene.
    void enter(bool bFirst) override;
    // Moves the stage and the subtitle line on, keeps the bubbles in view,
    // then notes the frame's clock as the one the next frame's marks run
    // after.
    void tickContents(double time, double dt) override;

    void showSubtitle(std::u16string_view text, double duration);
    void sayFirst(bool bLeft, std::u16string_view text, double duration);
    void saySecond(bool bLeft, std::u16string_view text, double duration);
    void makeSpeechBubble(CutsceneShip* actor, bool bLeft, std::u16string_view text, double duration);
    void addCameraMove(const Vec3& target, int curve, double duration);
    // Puts the camera over a point at once, at its depth, dropping queued
    // moves.
    void jumpCamera(float x, float y);

    // The screen fader of the program's screens; null in a game without a
    // window.
    static ScreenFader* screenFader();
    // Fades to black at the fader's own pace.
    static void fadeOut();

    // Not owned: streams are shared resources.
    SoundStream* music = nullptr;
    OxaBase* stage = nullptr;
    // Keeps the subtitles still while the scene camera moves.
    Context* textLayer = nullptr;
    CutsceneShip* firstActor = nullptr;
    CutsceneShip* secondActor = nullptr;
    AnimatedText* subtitleLine = nullptr;
    // The scene clock of the last frame: a frame runs the timeline's marks
    // after it, up to its own clock.
    double markedUntil = 0;

    // A bubble ends this far inside the edge of the view.
    static constexpr float BUBBLE_MARGIN = 5;

private:
    // A bubble whose speaker or the camera has moved since it was made is
    // pushed back sideways inside the view while its speaker is in view, so
    // that no letters run off the screen's side; a speaker who has left the
    // picture takes the bubble along, and a bubble nobody speaks stays where
    // the scene put it.
    void keepBubblesInView();
    // Whether the bubble is carried by a ship that stands inside the view.
    bool isSpeakerInView(const OxaBase& bubble, const Camera::ViewRect& view) const;
};

// A scene played over the galaxy.
class CutsceneGalaxyScene : public CutsceneScene {
public:
    CutsceneGalaxyScene();
};
