/*
 * Keeps a bounded queue of text entries and draws them as a column. addMessage splits a text into
 * entries and stamps the time, tick turns the time since that stamp into an alpha, and render
 * draws with it. The font is fetched at construction; without one, texts are kept whole and
 * nothing is drawn.
 */
#include "game/core/MessageViewer.h"

#include "engine/base/EngineCore.h"
#include "engine/base/Logger.h"
#include "engine/media/Colour.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/effects/TextLine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SIDE_MARGIN = 10;

// Games without the front end, such as headless hosts, keep the lines
// without a font to wrap or draw them.
FontQuad* mediumFont()
{
    return GLOBAL ? GLOBAL->fontMedium : nullptr;
}

uint32_t halfBright(uint32_t colour)
{
    // The mask drops the bit that the shift carries into the next channel: 0xFFFFFFFF becomes
    // 0xFF7F7F7F, alpha unchanged.
    return (colour & 0xFF000000) | ((colour >> 1) & 0x007F7F7F);
}

}  // namespace

MessageViewer::MessageViewer(int maxLines)
    : wrapWidth(OXA_MEDIA->pOxaGraphics->virtualWidth - SIDE_MARGIN), maxLines(maxLines),
      lineStep(mediumFont() ? -float(mediumFont()->fontHeightScaled) : 0), font(mediumFont())
{
}

void MessageViewer::addMessage(const std::u16string& text)
{
    oxaLog(u"MessageViewer::addMessage", u"> %s", text);
    if (font) {
        const TextBlock block(font, float(wrapWidth), std::abs(lineStep), text);
        for (auto* line = block.firstLine(); line; line = static_cast<TextLine*>(line->next))
            for (auto* run = line->firstSegment(); run; run = static_cast<TextLineSegment*>(run->next))
                append(run->text);
    } else {
        append(text);
    }
    lastMessageTime = OXA_CORE->getTime();
}

void MessageViewer::append(const std::u16string& entry)
{
    lines.push_back(entry);
    while (int(lines.size()) > maxLines)
        lines.pop_front();
}

void MessageViewer::tick(double, double)
{
    if (fadeTime <= 0) {
        alpha = 1;
        return;
    }
    const double end = lastMessageTime + fadeTime;
    // The fade takes the last second: with a message at 100 and a fadeTime of 5, alpha is 1 until
    // 104, 0.5 at 104.5 and 0 from 105.
    alpha = float(1 - std::clamp(OXA_CORE->getTime() - (end - 1), 0.0, 1.0));
}

void MessageViewer::render()
{
    if (bHidden || alpha <= 0 || !font || lines.empty())
        return;
    const uint32_t colour = scaleAlpha(color, alpha);
    float y = position.y;
    // lineStep is negative, so this raises the start: three lines at -20 begin 40 higher, and the
    // newest lands on position.y.
    if (bGrowUp)
        y -= float(lines.size() - 1) * lineStep;
    y = std::trunc(y);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool bNewest = i + 1 == lines.size();
        font->drawText(position.x, y, position.z, bDimOlder && !bNewest ? halfBright(colour) : colour, printFlags,
                       lines[i]);
        y += lineStep;
    }
}
