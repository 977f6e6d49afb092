/*
 * Shows what a player meets at the start: a logo screen, a timed prologue and the greeting with
 * the current player's name. The prologue adds its parts when its clock passes set times, and each
 * part then fades by its own duration. The game logo is one sprite that drives four member layers
 * by hand, passing them its fade and its matrix. The greeting reads the profile anew each tick and
 * opens the player or name screen when needed.
 */
#include "game/frontend/StartupScreens.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/Angles.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLine.h"
#include "game/frontend/ContextCredits.h"
#include "game/frontend/ContextPlayers.h"
#include "game/menu/MenuLabel.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t LEGAL_COLOUR = 0xC0FFFFFF;
constexpr uint32_t GREETING_COLOUR = 0xFFBF80FF;
constexpr uint32_t HINT_COLOUR = 0xFF8000FF;
// TextLabel's default print flags: centred.
constexpr int DEFAULT_FLAGS = 5;
constexpr int RAISED_HALF = 0x10;
constexpr int CENTRED_STANDING = 0x24;
constexpr int FALLBACK_FONT = 0x200;

constexpr double PRESENTS_TIME = 2;
constexpr double LOGO_TIME = 6;
constexpr float LEGAL_LINE_RISE = 10;
constexpr double CORONA_WOBBLE = 1.0;
// The coronas stand rolled half a turn.
constexpr float CORONA_ROLL = PI;

// The story's lines after its title; an empty line between paragraphs.
constexpr std::optional<TextId> STORY[] = {
    std::nullopt,    TextId::INTRO21, TextId::INTRO22, std::nullopt,    TextId::INTRO33, TextId::INTRO34,
    TextId::INTRO35, TextId::INTRO36, std::nullopt,    TextId::INTRO41, TextId::INTRO42, TextId::INTRO43,
    TextId::INTRO44, std::nullopt,    TextId::INTRO51, TextId::INTRO52, TextId::INTRO53, TextId::INTRO54,
    TextId::INTRO55, TextId::INTRO56, std::nullopt,    TextId::INTRO61, TextId::INTRO62, TextId::INTRO63,
    TextId::INTRO64, TextId::INTRO65, std::nullopt,    TextId::INTRO71,
};

constexpr float GREETING_Y = 35;
constexpr float HINT_Y = 5;
constexpr float GREETING_HALF_WIDTH = 100;
constexpr float GREETING_HEIGHT = 36;

// Whether the clock crossed the time in this tick.
bool crossed(double t, double dt, double at)
{
    // True for one tick as long as dt is the clock's real advance. For a time of 2, a tick with t
    // = 2.01 and dt = 0.02 came from 1.99 and counts; the next, at 2.03, came from 2.01 and does
    // not.
    return t >= at && t - dt < at;
}

Skin* skinNamed(const char16_t* name)
{
    return static_cast<Skin*>(OXA->resourceManager->find(true, name));
}

}  // namespace

ContextLogoSplash::ContextLogoSplash()
{
    timeLimit = SHOWN_SECONDS;
    clearColour = OPAQUE_BLACK;
    bOwned = true;
    bFireCloses = true;
    bShowPointer = false;
    auto* logo = new FadingSprite;
    logo->pSkin = skinNamed(u"tessamo:0");
    logo->scaleMode = Renderable::SCALE_ASPECT;
    // The sprite's 2.5 s end a second before the screen's own limit.
    logo->duration = 2.5;
    logo->fadeIn = 0.25;
    logo->fadeOut = 0.5;
    logo->updateVisuals();
    addChild(logo);
}

ContextIntroText::ContextIntroText()
{
    bOwned = true;
    bFireCloses = true;
    bShowPointer = false;
    preObject = GLOBAL->starfieldBackground;
}

void ContextIntroText::enter(bool)
{
    ScreenFader& fader = *GLOBAL->contextManager->screenFader;
    fader.fadeValue = 1;
    fader.fadeTarget = 1;
}

void ContextIntroText::tickContents(double t, double dt)
{
    // The tests are independent, so one long tick that passes several times still adds every part.
    // The maker line starts at 2 and lasts 3 s, ending before the logo at 6; the logo lasts 10 s,
    // to 16, and so overlaps the story's start at 15 while it fades.
    if (crossed(t, dt, PRESENTS_TIME))
        addPresentsLine();
    if (crossed(t, dt, LOGO_TIME))
        addLogoAndLegalLine();
    if (crossed(t, dt, STORY_TIME))
        addStory();
    if (crossed(t, dt, CLOSING_TIME))
        GLOBAL->contextManager->screenFader->fadeTarget = 1;
    if (t > END_TIME)
        bFinished = true;
    Context::tickContents(t, dt);
}

void ContextIntroText::addPresentsLine()
{
    auto* line = new MenuLabel({}, GLOBAL->fontMedium, WHITE, DEFAULT_FLAGS + RAISED_HALF,
                               OXA->language->getText(TextId::TESSAMOPRESENTS));
    line->duration = 3;
    line->fadeIn = 0.5;
    line->fadeOut = 0.5;
    addChild(line);
}

void ContextIntroText::addLogoAndLegalLine()
{
    auto* logo = new TitleLogo;
    logo->fadeIn = 1;
    logo->fadeOut = 1;
    logo->duration = 10;
    addChild(logo);
    // The origin is the screen's centre, so a virtual height of 600 puts the line at 10 - 300 =
    // -290, ten units above the bottom edge.
    const float bottom = LEGAL_LINE_RISE - float(OXA->pOxaGraphics->virtualHeight) / 2;
    auto* legal = new MenuLabel({0, bottom, 0}, GLOBAL->fontSmall, LEGAL_COLOUR, CENTRED_STANDING,
                                OXA->language->getText(TextId::COPYRIGHT));
    legal->duration = 4;
    legal->fadeIn = 1;
    legal->fadeOut = 0.5;
    addChild(legal);
}

void ContextIntroText::addStory()
{
    auto* roll = new ContextTextRoll;
    roll->addTitle(std::u16string(OXA->language->getText(TextId::INTRO11)));
    // An entry without a text id becomes an empty line, which makes the gap between paragraphs.
    for (const std::optional<TextId>& line : STORY)
        roll->addLine(line ? std::u16string(OXA->language->getText(*line)) : u"", u"");
    addChild(roll);
}

TitleLogo::TitleLogo()
    : corona1(skinNamed(u"godcorona1:0"), 0.0f, CORONA_WOBBLE), corona2(skinNamed(u"godcorona2:0"), 0.0f, CORONA_WOBBLE)
{
    logoBack.pSkin = skinNamed(u"logo:0");
    logoFront.pSkin = skinNamed(u"logo:1");
    corona1.color = 0xFFFF0000;
    corona2.color = 0xFFFF8000;
    for (DiscSprite* corona : {&corona1, &corona2}) {
        corona->rotation.z = CORONA_ROLL;
        corona->updateVisuals();
    }
    for (Renderable* layer : layersInDrawingOrder())
        layer->bSkipVisibility = true;
    updateVisuals();
}

void TitleLogo::tick(double time, double dt)
{
    // The base tick comes first because the alpha read from this sprite's colour on the next line
    // is its own fade.
    FadingSprite::tick(time, dt);
    const double a = double(color >> 24) / 255;
    // Replaces the top byte and keeps the colour below it: alpha 0.5 gives 127, or 0x7F, and turns
    // 0xFFFF8000 into 0x7FFF8000.
    const auto withAlpha = [](Renderable& layer, double alpha) {
        layer.color = (layer.color & 0x00FFFFFF) | (uint32_t(alpha * 255) << 24);
    };
    withAlpha(logoBack, a);
    // The coronas are members and not children, so nothing but this call ticks them.
    corona1.tick(time, dt);
    corona2.tick(time, dt);
    coronaClock += dt;
    // Runs from 0 to 1 during the second after delay + 3 and is held at the ends. With no delay, a
    // clock of 3.5 gives x = 0.5.
    const double x = std::clamp((coronaClock - (delay + 3)) / 1.0, 0.0, 1.0);
    // Eases out, fast at first and slow at the end: x = 0.5 gives k = 1 - 0.25 = 0.75, which
    // scales the first corona to 2.25 by 1.5.
    const float k = float(1 - (1 - x) * (1 - x));
    // Multiplying by the sprite's alpha makes the late layers fade out with the back layer.
    withAlpha(logoFront, a * k);
    withAlpha(corona1, a * k);
    withAlpha(corona2, a * k);
    corona1.postScale = {3 * k, 2 * k, k};
    corona2.postScale = {2.4f * k, 1.6f * k, 0.8f * k};
    updateVisuals();
}

void TitleLogo::updateVisuals()
{
    FadingSprite::updateVisuals();
    // The layers get the address of this sprite's matrix, so they follow it wherever it is placed.
    for (Renderable* layer : layersInDrawingOrder())
        layer->setPostMatrix(&xform);
}

void TitleLogo::render()
{
    // The base render is not called: the sprite has no picture of its own, and its visibility
    // decides for the four layers.
    if (!isShowing() || bHidden)
        return;
    for (Renderable* layer : layersInDrawingOrder())
        layer->render();
}

// The coronas glow behind the logo.
std::array<Renderable*, 4> TitleLogo::layersInDrawingOrder()
{
    // Later entries are drawn over earlier ones, so the front layer must stay last.
    return {&corona1, &corona2, &logoBack, &logoFront};
}

PlayerGreeting::PlayerGreeting()
    : greetingLine(new MenuLabel({0, GREETING_Y, 0}, GLOBAL->fontMedium, GREETING_COLOUR,
                                 DEFAULT_FLAGS | FALLBACK_FONT, u"")),
      hintLine(new MenuLabel({0, HINT_Y, 0}, GLOBAL->fontSmall, HINT_COLOUR, DEFAULT_FLAGS, u""))
{
    addChild(greetingLine);
    addChild(hintLine);
    refreshHint();
}

void PlayerGreeting::tick(double time, double dt)
{
    // Read every tick, so a change of profile shows without any notice to this widget.
    const std::u16string name = GLOBAL->profileManager.getCurrentProfile().name.retrieve();
    greetingLine->text = formatString(OXA->language->getText(TextId::HELLO), drawableText(name));
    Renderable::tick(time, dt);
    const Vec3 p = static_cast<const Context*>(OXA->currentContext)->mousePosition;
    const float lineY = greetingLine->position.y;
    // With the line at y = 35 the area runs from just above -1 up to 35 and from -100 to just
    // below 100, so it takes in the hint at y = 5 as well.
    bHovered = p.x >= -GREETING_HALF_WIDTH && p.x < GREETING_HALF_WIDTH && p.y > lineY - GREETING_HEIGHT
               && p.y <= lineY;
    greetingLine->textColour = bHovered ? WHITE : GREETING_COLOUR;
    if (bHovered && OXA->input->anyContactPressed())
        GLOBAL->contextManager->push(new ContextPlayers);
    // The name screen comes back for as long as the current player has no
    // name: only the top screen ticks, so this runs again once it closed.
    GLOBAL->configuration.bProfilePrompt = name.empty();
    if (name.empty())
        GLOBAL->contextManager->push(new ContextEnterName(false));
}

void PlayerGreeting::render()
{
    // Goes past the nearer base classes to the plain object's render, as this widget has only its
    // two labels to show.
    OxaBase::render();
}

void PlayerGreeting::onInputModeChange()
{
    refreshHint();
}

void PlayerGreeting::refreshHint()
{
    // The tick does not renew the hint, so both the constructor and a change of input mode must
    // come through here.
    const bool bTouch = OXA->input->inputMode == OxaInput::INPUT_TOUCH;
    hintLine->text = OXA->language->getText(bTouch ? TextId::IOS_CLICKTOCHANGEPLAYERS : TextId::CLICKTOCHANGEPLAYERS);
}

Vec3 PlayerGreeting::getAnchor(int index)
{
    // There is a single anchor, index 0; it lies half a font height below the greeting's position,
    // so a height of 30 moves it from 35 down to 20.
    if (index != 0)
        return NO_ANCHOR;
    const Vec3 at = greetingLine->position - Vec3(0, float(GLOBAL->fontMedium->fontHeightScaled) / 2, 0);
    return toVirtual(at);
}
