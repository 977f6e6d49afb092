/*
 * Supplies the drawable props of the cutscenes. Constructors look the pictures up by name, and
 * tick works out the current place, turn or frame, often from a phase that loops from 0 to 1.
 * Scenes move the puppet, the droid and the food bubble through basePosition: their tick writes
 * position anew with the bob added, so a position set from outside is lost.
 */
#include "game/cutscenes/CutsceneProps.h"

#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/GridMeshSkin.h"
#include "game/effects/SpriteEffects.h"

#include <algorithm>
#include <cmath>

namespace {

using effects::PI;
using effects::randomUnit;
using effects::TWO_PI;

constexpr float SUN_CORONA_SPIN = 1.0f;
constexpr float PUPPET_BOB = 4;
constexpr float SUPERNOVA_CORONA_SPIN = 4.0f;
constexpr float SUPERNOVA_CORONA_SCALE = 2.0f;
constexpr uint32_t SUPERNOVA_CORONA_COLOUR = 0xFFFF4000;
constexpr uint32_t SHARD_COLOUR = 0xFFFF8000;
constexpr int SUPERNOVA_GRID = 8;
constexpr float DROID_DIP = 3;
constexpr float FOOD_BOB = 3;
constexpr float FOOD_BUBBLE_ROOM = 1.5f;
constexpr int BURGER_FRAMES_PER_SECOND = 16;
constexpr int BURGER_FRAMES = 3;

// The caller takes over the new disc: CutsceneSun deletes it itself, CutsceneSupernovaPlanet adds
// it as a child.
DiscSprite* makeCorona(const std::u16string& skin, float spinRate, const Vec3& at, float coronaScale, uint32_t colour)
{
    auto* corona = new DiscSprite(cutscene::findSkin(skin), spinRate, 0);
    corona->position = at;
    corona->scale = {coronaScale, coronaScale, 1};
    corona->color = colour;
    corona->updateVisuals();
    return corona;
}

int randomFrame(const Texture* frames)
{
    const int count = cutscene::frameCount(frames);
    // No frames gives index 0. The modulo catches a random value of exactly 1, which with five
    // frames would otherwise give index 5.
    return count == 0 ? 0 : int(effects::randomUnit() * float(count)) % count;
}

// 0 up to 0.5 and back to 0 over one cycle of the phase.
float triangle(float phase)
{
    return phase < 0.5f ? phase : 1 - phase;
}

float advancePhase(float phase, double step)
{
    const float next = std::fmod(phase + float(step), 1.0f);
    // fmod keeps the sign, so a step back needs lifting: phase 0.1 with step -0.3 gives -0.2 and
    // then 0.8.
    return next < 0 ? next + 1 : next;
}

}  // namespace

CutsceneSun::CutsceneSun(const Vec3& at, float sunScale, uint32_t colour, const std::u16string& coronaSkin,
                         float coronaScale, uint32_t coronaColour)
    : corona(makeCorona(coronaSkin, SUN_CORONA_SPIN, at, coronaScale, coronaColour))
{
    pSkin = cutscene::findSkin(u"sun:0");
    position = at;
    scale = {sunScale, sunScale, 1};
    color = colour;
    updateVisuals();
}

// The corona is a plain member and not a child, so the sun has to delete, tick and render it by
// hand.
CutsceneSun::~CutsceneSun()
{
    delete corona;
}

void CutsceneSun::tick(double time, double dt)
{
    corona->tick(time, dt);
}

void CutsceneSun::render()
{
    // Drawn first so that the sun lies over its corona.
    corona->render();
    Renderable::render();
}

// The random phase keeps a swarm from bobbing in step. home stays at the starting place, while
// basePosition is what the scene moves.
CutscenePuppet::CutscenePuppet(const Vec3& at)
    : home(at), basePosition(at), frames(cutscene::findTexture(u"gromletPuppet")), phase(randomUnit())
{
    position = at;
    pSkin = cutscene::frameOf(frames, 0);
    updateVisuals();
}

void CutscenePuppet::tick(double time, double dt)
{
    phase = advancePhase(phase, dt);
    const float w = triangle(phase);
    // Plays the frames forwards and then backwards once a second: with nine frames, phase 0.25
    // gives frame 4, 0.5 gives 8 and 0.75 gives 4 again.
    pSkin = cutscene::frameOf(frames, int(float(cutscene::frameCount(frames) - 1) * 2 * w));
    // As w peaks at 0.5, the puppet moves by at most 2 units, half of PUPPET_BOB.
    position = {basePosition.x, basePosition.y + PUPPET_BOB * w, basePosition.z};
    updateVisuals();
    Renderable::tick(time, dt);
}

// Spins either way, at up to PI / 8 a second.
CutsceneEggCityFragments::CutsceneEggCityFragments() : spinRate(randomUnit() * PI / 4 - PI / 8)
{
    const Texture* frames = cutscene::findTexture(u"eggCityFrags");
    pSkin = cutscene::frameOf(frames, randomFrame(frames));
    rotation.z = randomUnit() * TWO_PI;
    updateVisuals();
}

void CutsceneEggCityFragments::tick(double, double dt)
{
    position = position + velocity * float(dt);
    rotation.z += spinRate * float(dt);
    updateVisuals();
}

CutsceneLightShard::CutsceneLightShard(const Vec3& at, float size, double rate) : size(size), rate(rate)
{
    pSkin = cutscene::findSkin(u"lightshard:0");
    position = at;
    scale = {0, 0, 1};
    updateVisuals();
}

float CutsceneLightShard::alphaAt(float progress)
{
    // Fades in over the first quarter and out over the last: 0.1 gives 102, the middle 255. The
    // clamp matters on the final tick, when progress has passed 1 and the product is negative.
    return std::clamp(std::min(progress, 1 - progress) * 4, 0.0f, 1.0f) * 255;
}

void CutsceneLightShard::tick(double time, double dt)
{
    progress += float(rate * dt);
    // The length grows steadily while the width swells and closes again: with size 2 the first two
    // scales are both 1 at progress 0.5, and 2 and 0 at the end.
    scale = {progress * size, size * progress * std::sin(PI * progress), size};
    setAlpha(*this, alphaAt(progress));
    updateVisuals();
    if (progress > 1)
        bDead = true;
    Renderable::tick(time, dt);
}

CutsceneSupernovaPlanet::CutsceneSupernovaPlanet(const Vec3& at)
{
    // A mesh of its own, since tick bends it every frame; bOwnsSkin hands it to the renderable to
    // free.
    pSkin = new GridMeshSkin(cutscene::findSkin(u"supernovaPlanet:0"), SUPERNOVA_GRID, SUPERNOVA_GRID);
    bOwnsSkin = true;
    position = at;
    updateVisuals();
    addChild(makeCorona(u"godcorona2:0", SUPERNOVA_CORONA_SPIN, at, SUPERNOVA_CORONA_SCALE, SUPERNOVA_CORONA_COLOUR));
}

void CutsceneSupernovaPlanet::tick(double time, double dt)
{
    if (pSkin)
        static_cast<GridMeshSkin*>(pSkin)->wobble(float(time) * 4, 2, 2 * TWO_PI, TWO_PI);
    Renderable::tick(time, dt);
}

void CutsceneSupernovaPlanet::render()
{
    // Children come first, so the corona and the shards lie behind the planet.
    OxaBase::render();
    Renderable::render();
}

void CutsceneSupernovaPlanet::emitShard(float size)
{
    // Starts at the planet's place at this moment and, at rate 1.0, lives for one second.
    auto* shard = new CutsceneLightShard(position, size, 1.0);
    shard->color = SHARD_COLOUR;
    shard->rotation.z = randomUnit() * TWO_PI;
    shard->updateVisuals();
    addChild(shard);
}

CutsceneDroid::CutsceneDroid()
    : engineFrames(cutscene::findTexture(u"droidEngine")), enginePhase(randomUnit()), bobPhase(randomUnit())
{
    pSkin = cutscene::findSkin(u"droidCutscene:0");
    updateVisuals();
    engine.pSkin = cutscene::frameOf(engineFrames, 0);
    engine.updateVisuals();
}

void CutsceneDroid::tick(double time, double dt)
{
    bobPhase = advancePhase(bobPhase, dt);
    // The cosine term runs from 0 to -6 and back once a second, times bobAmplitude; an amplitude
    // of 0 holds the droid still.
    position = {basePosition.x,
                basePosition.y + (DROID_DIP * std::cos(TWO_PI * bobPhase) - DROID_DIP) * bobAmplitude, basePosition.z};
    updateVisuals();
    // Twice the speed of the bob, so the engine's frames loop every half second.
    enginePhase = advancePhase(enginePhase, 2 * dt);
    const int count = cutscene::frameCount(engineFrames);
    engine.pSkin = cutscene::frameOf(engineFrames, std::min(int(float(count) * enginePhase), count - 1));
    // The engine is a member drawn by render and not a child, so it must be given the droid's
    // place and colour on each tick.
    engine.position = position;
    engine.color = color;
    engine.updateVisuals();
    Renderable::tick(time, dt);
}

void CutsceneDroid::render()
{
    Renderable::render();
    engine.render();
}

CutsceneFoodBubble::CutsceneFoodBubble() : phase(randomUnit())
{
    const Texture* food = cutscene::findTexture(u"food");
    pSkin = cutscene::frameOf(food, randomFrame(food));
    bubble.pSkin = cutscene::findSkin(u"bubble:0");
    if (pSkin) {
        // Fits the bubble round the food's longer side: food of 60 by 40 in a bubble 90 high gives
        // scale 1.
        const float room = FOOD_BUBBLE_ROOM * std::max(pSkin->width, pSkin->height) / bubble.pSkin->height;
        bubble.scale = {room, room, 1};
    }
    updateVisuals();
    bubble.updateVisuals();
}

void CutsceneFoodBubble::tick(double time, double dt)
{
    phase = advancePhase(phase, dt);
    position = {basePosition.x, basePosition.y + FOOD_BOB * std::cos(TWO_PI * phase) - FOOD_BOB, basePosition.z};
    updateVisuals();
    bubble.position = position;
    bubble.updateVisuals();
    Renderable::tick(time, dt);
}

void CutsceneFoodBubble::render()
{
    Renderable::render();
    // Drawn last, so the bubble covers the food.
    bubble.render();
}

SpaceBurgerSprite::SpaceBurgerSprite() : frames(cutscene::findTexture(u"spaceBurger"))
{
    pSkin = cutscene::frameOf(frames, 0);
    updateVisuals();
}

void SpaceBurgerSprite::tick(double time, double dt)
{
    // Taken from the time and not from a random phase, so burgers ticked with the same time show
    // the same frame: at 0.5 s it is 8 % 3, frame 2.
    pSkin = cutscene::frameOf(frames, int(time * BURGER_FRAMES_PER_SECOND) % BURGER_FRAMES);
    updateVisuals();
    Renderable::tick(time, dt);
}

CutsceneLayerSprite::CutsceneLayerSprite(const std::u16string& frameSet, int layer)
    : frames(cutscene::findTexture(frameSet)), layer(layer)
{
    pSkin = cutscene::frameOf(frames, 0);
    updateVisuals();
}

void CutsceneLayerSprite::tick(double time, double dt)
{
    // Layers 0 and 1 set their own frame anew on each tick; any other number keeps the skin it
    // has, at first frame 0.
    if (layer == 0 || layer == 1)
        pSkin = cutscene::frameOf(frames, layer);
    updateVisuals();
    Renderable::tick(time, dt);
}
