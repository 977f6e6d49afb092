/*
 * Builds a column of text labels from the top down, then moves them up each tick and works out
 * their opacity from their height. addCredits feeds addTitle and addLine, which place labels at
 * cursorY and lower it, so the order of calls is the order on screen. tickContents later walks the
 * entries list, fading, hiding and retiring labels. The credits screen adds its version label
 * outside the roll, so that label stays still.
 */
#include "game/frontend/ContextCredits.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/Camera.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/MenuScreenParts.h"

#include <algorithm>
#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t LIGHT_GREY = 0xFFC0C0C0;
constexpr float LINE_PITCH = 1.15f;
constexpr float FIRST_LINE_DROP = 32;
constexpr float SHADOW_DEPTH = 5;
constexpr float FAR_SHADOW_DEPTH = 10;
constexpr int CENTRED_ACROSS = 4;
constexpr int LEFT_EDGE_MID = 0x12;
constexpr float FADE_BAND = 128;
constexpr float FADE_IN_START = 32;
// FADE_IN_START plus FADE_BAND, 32 + 128: the fade-in reaches its full share just where it stops
// applying, so the three must change together.
constexpr float OPAQUE_FROM = 160;
constexpr float GONE_ABOVE = 64;
constexpr int CORNER_FLAGS = 0x28;
constexpr float VERSION_INSET = 4;
constexpr float VERSION_RISE = 2;
// Languages fill the translator rows they do not need with this.
constexpr const char16_t* UNUSED_ROW = u"--";
constexpr int TRANSLATOR_ROWS = 20;
constexpr int CONTRIBUTOR_ROWS = 131;

float lineHeight(const FontQuad* font)
{
    return float(font->fontHeightScaled);
}

// Relies on the numbered text ids having consecutive values in TextId.
TextId offset(TextId first, int n)
{
    return TextId(int(first) + n);
}

}  // namespace

ContextTextRoll::ContextTextRoll()
    : entries(new OxaBase), cursorY(FIRST_LINE_DROP - float(OXA->pOxaGraphics->virtualHeight) / 2)
{
    bOwned = true;
    addChild(entries);
    // Position and target drop by the same half height, so the view shifts down without tilting.
    // cursorY starts from that height too: at a virtual height of 600 it is 32 - 300 = -268.
    const float drop = float(OXA->pOxaGraphics->virtualHeight) / 2;
    camera->position.y -= drop;
    camera->target.y -= drop;
}

void ContextTextRoll::addTitle(const std::u16string& line)
{
    FontQuad* font = GLOBAL->fontLarge;
    const auto add = [&](float z, uint32_t colour, bool bShadow) {
        auto* label = new TextLabel(0, cursorY, z, line, font, colour);
        label->bShadow = bShadow;
        entries->addChild(label);
    };
    add(FAR_SHADOW_DEPTH, LIGHT_GREY, true);
    add(SHADOW_DEPTH, GREY, true);
    add(0, WHITE, false);
    cursorY -= LINE_PITCH * lineHeight(font);
}

void ContextTextRoll::addLine(const std::u16string& left, const std::u16string& right)
{
    if (GLOBAL->configuration.detail >= 1)
        placeLine(SHADOW_DEPTH, GREY, left, right);
    // Both copies are placed before cursorY moves, so the grey one lies directly behind the white.
    placeLine(0, WHITE, left, right);
    cursorY -= LINE_PITCH * lineHeight(GLOBAL->fontMedium);
}

void ContextTextRoll::placeLine(float depth, uint32_t colour, std::u16string left, std::u16string right)
{
    FontQuad* font = GLOBAL->fontMedium;
    TextLabel* label;
    // An empty right text means one centred label or, if the left is empty too, a blank row. A
    // single space is not empty and selects the column layout instead.
    if (right.empty()) {
        label = new TextLabel(0, cursorY, depth, left, font, colour);
        if (!left.empty())
            label->printFlags = CENTRED_ACROSS;
    } else {
        if (OXA->language->isRightToLeft())
            std::swap(left, right);
        float width = 0;
        float height = 0;
        font->measureText(width, height, false, nullptr, 0, left + u"   ");
        // Half of the six-space gap was measured with the left text, so the gap's middle falls at
        // x = 0. If text and three spaces measure 120, the label starts at -120.
        label = new TextLabel(-width, cursorY, depth, left + u"      " + right, font, colour);
        label->printFlags = LEFT_EDGE_MID;
    }
    label->bShadow = false;
    entries->addChild(label);
}

void ContextTextRoll::tickContents(double t, double step)
{
    Context::tickContents(t, step);
    const Camera::ViewRect view = camera->getViewRect(0);
    for (BasicLink* node = entries->firstChild; node; node = node->next) {
        auto* label = static_cast<Renderable*>(node);
        label->position = label->position + velocity * float(dt);
        label->updateVisuals();
        const uint8_t alpha = alphaAt(label->position.y, view.top, view.bottom);
        label->color = (label->color & 0x00FFFFFF) | (uint32_t(alpha) << 24);
        label->bHidden = alpha == 0;
        // Marking the label instead of unlinking it keeps node->next valid for this loop.
        if (label->position.y - GONE_ABOVE > view.top)
            label->bDead = true;
    }
}

// With top 300 and bottom -300, y = 236 lies 64 below the top, half the band, and gives 127; y =
// -204 is halfway through the fade-in and also gives 127. The top test comes first, so it wins if
// the bands overlap.
uint8_t ContextTextRoll::alphaAt(float y, float top, float bottom)
{
    float share = 1;
    if (y > top - FADE_BAND)
        share = std::clamp((top - y) / FADE_BAND, 0.0f, 1.0f);
    else if (y < bottom + OPAQUE_FROM)
        share = std::clamp((y - (bottom + FADE_IN_START)) / FADE_BAND, 0.0f, 1.0f);
    return uint8_t(255 * share);
}

void ContextTextRoll::addCredits()
{
    const auto centred = [this](TextId id) { addLine(text(id), u""); };
    const auto blank = [this] { addLine(u"", u""); };
    addTitle(text(TextId::GLIMVORN));
    centred(TextId::PASHKELOCAPS);
    blank();
    centred(TextId::COPYRIGHT);
    blank();
    addLine(text(TextId::CREDITS1A1), u" ");
    addLine(text(TextId::CREDITS1A2), u" ");
    addLine(text(TextId::CREDITS1A3), text(TextId::CREDITS1B));
    addLine(text(TextId::CREDITS2A), text(TextId::CREDITS2B1));
    addLine(text(TextId::CREDITS3A), text(TextId::CREDITS3B));
    addLine(text(TextId::CREDITS4A), text(TextId::CREDITS4B));
    for (int i = 0; i < TRANSLATOR_ROWS; ++i) {
        const std::u16string translator = text(offset(TextId::CREDITS5B1, i));
        // A skipped row takes no space, as cursorY moves only when a line is added.
        if (translator.empty() || translator == UNUSED_ROW)
            continue;
        addLine(i == 0 ? text(TextId::CREDITS5A) : u"", translator);
    }
    // The contributor rows that follow are added unchecked, unlike the translators, so an empty
    // text leaves a blank row.
    addLine(text(TextId::CREDITS10A), text(TextId::CREDITS10B00));
    for (int i = 0; i < CONTRIBUTOR_ROWS; ++i)
        addLine(u"", text(offset(TextId::CREDITS10B01, i)));
}

ContextCredits::ContextCredits()
{
    bOwned = true;
    bFireCloses = true;
    preObject = GLOBAL->starfieldBackground;
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    auto* version = new TextLabel(float(graphics.virtualWidth) / 2 - VERSION_INSET,
                                  VERSION_RISE - float(graphics.virtualHeight) / 2, 0,
                                  formatString(u"%s %dx", getVersionString(), OXA->hq2x), GLOBAL->fontSmall, WHITE);
    version->printFlags = CORNER_FLAGS;
    version->bShadow = false;
    addChild(version);
    roll = new ContextTextRoll;
    roll->addCredits();
    addChild(roll);
    // A fixed time, not worked out from the roll: more lines or a lower velocity can need a larger
    // LIFETIME to show the end.
    timeLimit = LIFETIME;
}
