/*
 * Gives the story scenes their common frame: a stage for the props, a separate layer for the
 * subtitle line, and helpers for speech, camera moves and fading. A scene sets firstActor and
 * secondActor and calls the helpers from its timeline. The base tickContents then ticks the
 * children, pushes speech bubbles back into the view and notes the clock. A bubble is tied to its
 * speaker through the ship's own reference, which both placing and correcting it rely on.
 */
#include "game/cutscenes/CutsceneScene.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/SoundStream.h"
#include "game/records/Global.h"
#include "game/core/GameResources.h"
#include "game/cutscenes/CutsceneGalaxyBackground.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/SpeechBubble.h"

#include <cmath>

namespace {

constexpr int SUBTITLE_LAYOUT = AnimatedText::LAYOUT_ABOVE | AnimatedText::LAYOUT_CENTRE;
constexpr float SUBTITLE_RISE = 10;
constexpr float SUBTITLE_WRAP = 0.9f;
constexpr float BUBBLE_OFFSET_X = 20;
constexpr float BUBBLE_OFFSET_Y = 20;

const OxaGraphics& graphics()
{
    return *OXA_MEDIA->pOxaGraphics;
}

FontQuad* largeFont()
{
    return GLOBAL ? GLOBAL->fontLarge : nullptr;
}

}  // namespace

CutsceneScene::CutsceneScene() : stage(new OxaBase), textLayer(new Context)
{
    addChild(stage);
    addChild(textLayer);
    // The layer's origin is mid-screen, so a virtual height of 720 puts the line at -350, 10 above
    // the bottom edge.
    const int halfHeight = graphics().virtualHeight / 2;
    subtitleLine = new AnimatedText(largeFont(), 0, SUBTITLE_RISE - float(halfHeight), 0, true, SUBTITLE_LAYOUT);
    subtitleLine->wrapWidth = int32_t(SUBTITLE_WRAP * float(graphics().virtualWidth));
    // One line object serves all subtitles, so it has to outlast the gaps in which it has no text.
    subtitleLine->bFinishWhenEmpty = false;
    textLayer->addChild(subtitleLine);
}

void CutsceneScene::enter(bool)
{
    // A scene that sets no music leaves the current music alone.
    if (OxaAudio* audio = OXA_MEDIA->audio.get(); music && audio)
        audio->setMusic(music);
}

ScreenFader* CutsceneScene::screenFader()
{
    return GLOBAL && GLOBAL->contextManager ? GLOBAL->contextManager->screenFader : nullptr;
}

void CutsceneScene::fadeOut()
{
    if (ScreenFader* fader = screenFader())
        fader->fadeTarget = 1;
}

// Without the application object's fonts, as in a headless game, there is
// nothing to write it in.
void CutsceneScene::tickContents(double time, double dt)
{
    ContextBlender::tickContents(time, dt);
    // Must follow the children's tick: each ship's tick sets its bubble's position anew from the
    // ship, which wipes out the previous frame's push.
    keepBubblesInView();
    // Comes last, after the scene has run its marks. If one frame ends at 5.09 and the next at
    // 5.13, a mark at 5.1 falls between them and runs once.
    markedUntil = time;
}

void CutsceneScene::keepBubblesInView()
{
    const Camera::ViewRect view = camera->getViewRect(0);
    for (BasicLink* link = stage->firstChild; link; link = link->next) {
        auto* bubble = dynamic_cast<SpeechBubble*>(static_cast<OxaBase*>(link));
        if (!bubble || !isSpeakerInView(*bubble, view))
            continue;
        // A mirrored bubble grows to the left of its position.
        const float left = bubble->scale.x < 0 ? bubble->position.x - bubble->frameWidth : bubble->position.x;
        const float right = left + bubble->frameWidth;
        float dx = 0;
        // With the view's right edge at 640 the limit is 635, so a bubble ending at 650.3 gets dx
        // = -15.3, rounded to -16 below.
        if (right > view.right - BUBBLE_MARGIN)
            dx = view.right - BUBBLE_MARGIN - right;
        // Tested second and with dx included, so the left edge wins when a bubble is too wide for
        // the view and the start of its lines stays visible.
        if (left + dx < view.left + BUBBLE_MARGIN)
            dx = view.left + BUBBLE_MARGIN - left;
        if (dx == 0)
            continue;
        // Whole units keep the text sharp; they round inwards.
        bubble->position.x += dx < 0 ? std::floor(dx) : std::ceil(dx);
        bubble->updateVisuals();
    }
}

bool CutsceneScene::isSpeakerInView(const OxaBase& bubble, const Camera::ViewRect& view) const
{
    // The bubble holds no link to its speaker, so the ship is found by searching the stage for the
    // one whose reference points at it.
    for (BasicLink* link = stage->firstChild; link; link = link->next) {
        const auto* ship = dynamic_cast<const CutsceneShip*>(static_cast<OxaBase*>(link));
        if (ship && ship->bubble.target == &bubble)
            return ship->position.x >= view.left && ship->position.x <= view.right &&
                   ship->position.y >= view.bottom && ship->position.y <= view.top;
    }
    return false;
}

void CutsceneScene::showSubtitle(std::u16string_view text, double duration)
{
    if (subtitleLine->font)
        subtitleLine->setText(text, duration);
}

void CutsceneScene::sayFirst(bool bLeft, std::u16string_view text, double duration)
{
    if (!firstActor)
        return;
    makeSpeechBubble(firstActor, bLeft, text, duration);
    playGameSound(u"speechBeep");
}

void CutsceneScene::saySecond(bool bLeft, std::u16string_view text, double duration)
{
    if (!secondActor)
        return;
    makeSpeechBubble(secondActor, bLeft, text, duration);
    playGameSound(u"speechBeep2");
}

// The bubble grows from its corner away from the actor; it is narrowed so
// that it ends inside the view, unless the actor is out of view altogether,
// when the bubble's own default width applies. A game without the
// application object, as a headless one, has no font to write it in.
void CutsceneScene::makeSpeechBubble(CutsceneShip* actor, bool bLeft, std::u16string_view text, double duration)
{
    if (!actor || !GLOBAL)
        return;
    auto* bubble = new SpeechBubble(nullptr, actor == secondActor);
    bubble->position = {bLeft ? -BUBBLE_OFFSET_X : BUBBLE_OFFSET_X, BUBBLE_OFFSET_Y, 0};
    bubble->updateVisuals();
    if (bLeft) {
        bubble->scale = {-1, 1, 1};
        bubble->updateVisuals();
    }
    const float x = actor->position.x + bubble->position.x;
    // For a virtual width of 1280 this starts at 426. A right-hand bubble at x = 320 in a view
    // ending at 640 would reach 746, so it is cut to 635 - 320 = 315.
    float width = float(graphics().virtualWidth / 3);
    const Camera::ViewRect view = camera->getViewRect(0);
    if (bLeft && view.left + BUBBLE_MARGIN > x - width)
        width = x - (view.left + BUBBLE_MARGIN);
    if (!bLeft && x + width > view.right - BUBBLE_MARGIN)
        width = view.right - BUBBLE_MARGIN - x;
    bubble->setText(width, text, duration);
    stage->addChild(bubble);
    // The ship carries one bubble at a time; an older one still on the stage is no longer moved by
    // it.
    actor->bubble.set(bubble);
    // The bubble's position is still relative to the actor here. The ship's next tick adds its own
    // position to this offset.
    actor->bubbleOffset = bubble->position;
}

void CutsceneScene::addCameraMove(const Vec3& target, int curve, double duration)
{
    BlendingCamera& sceneCamera = *blendingCamera();
    // The target's z is ignored: the move keeps the depth the camera has when the move is queued.
    auto* move = new CameraMove(target.x, target.y, sceneCamera.position.z);
    move->curve = curve;
    move->duration = duration;
    sceneCamera.queueMove(move);
}

void CutsceneScene::jumpCamera(float x, float y)
{
    BlendingCamera& sceneCamera = *blendingCamera();
    sceneCamera.setPosition(x, y, sceneCamera.position.z);
}

CutsceneGalaxyScene::CutsceneGalaxyScene()
{
    // Added before a derived constructor runs, so the galaxy comes ahead of the scene's own props
    // among the stage's children.
    stage->addChild(new CutsceneGalaxyBackground);
}
