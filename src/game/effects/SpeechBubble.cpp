/*
 * Shows a timed text in a frame that is sized to fit it. setText() wraps the text, sets the time
 * left and derives the frame size, which the drawing code and textTop() then read. tick() runs the
 * time down and render() draws nothing once it is used up. The bubble owns its text block and
 * replaces it with each new text that is not empty.
 */
#include "game/effects/SpeechBubble.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/FrameSkin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t TEXT_COLOUR = 0xFFBF80FF;
constexpr uint32_t ALTERNATE_TEXT_COLOUR = 0xFFFF8000;
constexpr uint32_t SHADOW_COLOUR = 0x40000000;
const Vec3 SHADOW_OFFSET(0, -SpeechBubble::SHADOW_DROP, 0);
constexpr double SECONDS_PER_CHARACTER = 0.1;
constexpr double MIN_SECONDS = 2.5;
// Room between the text and the frame's edges (half of it on each side),
// and the least frame side.
constexpr float PADDING = 20;
constexpr float MIN_SIDE = 40;
// The text block stands this much higher than centred on the frame's body.
constexpr float BASELINE_RAISE = 5;
constexpr int PRINT_FLAGS = 3;

}  // namespace

SpeechBubble::SpeechBubble(OxaBase* owner, bool bAlternate)
    : owner(owner),
      font(GLOBAL->fontSmall),
      textColour(bAlternate ? ALTERNATE_TEXT_COLOUR : TEXT_COLOUR),
      tailHeight(owner ? TAIL_HEIGHT : 0)
{
    const auto& frames = static_cast<Texture*>(OXA_MEDIA->resourceManager->find(true, u"gui-game-speechBubble"))->skins;
    // The four frames are ordered plain, plain with tail, alternate, alternate with tail; at()
    // throws if the texture has fewer than the index needs.
    const size_t index = (bAlternate ? 2 : 0) + (owner ? 1 : 0);
    frame = std::make_unique<FrameSkin>(frames.at(index));
    frame->setBorders(BORDER_LEFT, BORDER_TOP, BORDER_BOTTOM, BORDER_RIGHT);
    // This leaves no time on the clock, so a new bubble needs its text before its first tick, or
    // that tick marks it dead while bDeleteWhenDone is set.
    setText(0, u"", 0);
}

SpeechBubble::~SpeechBubble()
{
    delete textBlock;
}

void SpeechBubble::setText(float wrapWidth, std::u16string_view text, double duration)
{
    if (text.empty()) {
        // The old text block and frame size stay in place; the zero time alone hides the bubble.
        remainingTime = 0;
        return;
    }
    // Ten characters would give 1 s and are raised to 2.5 s; forty give 4 s.
    remainingTime = duration > 0 ? duration : std::max(SECONDS_PER_CHARACTER * double(text.size()), MIN_SECONDS);
    if (wrapWidth <= 0)
        wrapWidth = float(OXA_MEDIA->pOxaGraphics->virtualWidth) / 3;
    // The old block goes before the new text is read, so the text passed in must not point into
    // the old block.
    delete textBlock;
    // The wrap width covers the whole frame: a width of 400 leaves 380 for the text.
    textBlock = new TextBlock(font, wrapWidth - PADDING, -1, text);
    frameWidth = std::max(std::trunc(textBlock->width + PADDING), MIN_SIDE);
    // The tail is added after the minimum is applied, so the body alone is at least MIN_SIDE high.
    frameHeight = std::max(std::trunc(textBlock->height + PADDING), MIN_SIDE) + tailHeight;
    frame->setSize(frameWidth, frameHeight);
}

float SpeechBubble::textTop() const
{
    // Needs a text block. With a text 44 high and a tail of 16 the frame is 80 high, the middle of
    // its body is at 48 and the text's top at 48 + 27 = 75.
    return (frameHeight + tailHeight) / 2 + std::trunc(textBlock->height / 2 + BASELINE_RAISE);
}

uint32_t SpeechBubble::runColour(uint32_t segmentColour) const
{
    // DEFAULT_TEXT_COLOUR serves as a marker, so a run given exactly that colour takes the
    // bubble's colour too.
    return segmentColour == DEFAULT_TEXT_COLOUR ? textColour : segmentColour;
}

void SpeechBubble::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    remainingTime -= dt;
    if (remainingTime <= 0 && bDeleteWhenDone)
        bDead = true;
}

void SpeechBubble::render()
{
    if (bHidden || remainingTime <= 0)
        return;
    // The shadow goes first so that the frame covers it.
    if (isHighDetail())
        drawFrame(SHADOW_COLOUR, SHADOW_OFFSET);
    drawFrame(color, Vec3());
    drawText();
}

// The frame's rectangle stands on the bubble's position, its lower left
// corner there; the frame skin is centred on its sprite.
void SpeechBubble::drawFrame(uint32_t colour, const Vec3& offset)
{
    Renderable sprite;
    sprite.pSkin = frame.get();
    sprite.color = colour;
    sprite.scale = {scale.x, scale.y, 1};
    // The offset is not scaled, so the shadow falls equally far at every bubble size. A negative x
    // scale puts the centre to the left of the position.
    sprite.position = position + offset + Vec3(scale.x * frameWidth / 2, scale.y * frameHeight / 2, 0);
    sprite.updateVisuals();
    sprite.render();
}

void SpeechBubble::drawText()
{
    if (!textBlock)
        return;
    const Vec3 centre = position + Vec3(scale.x * frameWidth / 2, scale.y * frameHeight / 2, 0);
    // A mirrored bubble grows the other way; its text still reads forwards.
    const float textScale = std::fabs(scale.x);
    float y = position.y + textTop() * scale.y;
    for (auto* line = textBlock->firstLine(); line; line = static_cast<TextLine*>(line->next)) {
        // Each line is centred by its own width, and the shift is cut to a whole number.
        float x = centre.x + std::trunc(textScale * (-line->width / 2));
        for (auto* s = line->firstSegment(); s; s = static_cast<TextLineSegment*>(s->next)) {
            Renderable run;
            run.color = runColour(s->colour);
            run.position = {x, y, position.z};
            run.scale = {textScale, scale.y, 1};
            run.updateVisuals();
            font->renderText(&run, PRINT_FLAGS, s->text);
            x += s->width * textScale;
        }
        y -= textBlock->lineHeight * scale.y;
    }
}
