/*
 * Builds a word-wrapped block out of ordinary labels: TextBlock breaks the text, and each run
 * becomes a child label with the source's font, shadow and timing. The constructor lays the labels
 * out around the origin and only then sets the position, which updateVisuals passes on through the
 * box's transform. Every child has to be a TextLabel, since updateVisuals casts them unchecked.
 */
#include "game/menu/TextBox.h"

#include "engine/media/FontGDI.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"

#include <cmath>

namespace {

// Each run's label starts at its point.
constexpr int RUN_PRINT_FLAGS = 3;

}  // namespace

TextBox::TextBox(const TextLabel& source, int maxWidth, int lineHeight)
    : bDeleteWhenEmpty(source.bDeleteWhenDone)
{
    const TextBlock block(source.font, float(maxWidth), float(lineHeight), source.text);
    width = block.width;
    height = block.height;
    float y = 0;
    // With a block 45 high, FLAG_RAISE_HALF_LINE starts the first line at 22 and FLAG_RAISE_LINE
    // at 45; the later lines go down from there.
    if (source.printFlags & FontGDI::FLAG_RAISE_HALF_LINE)
        y += std::trunc(height / 2);
    if (source.printFlags & FontGDI::FLAG_RAISE_LINE)
        y += height;
    for (auto* line = block.firstLine(); line; line = static_cast<TextLine*>(line->next)) {
        addLine(source, *line, y);
        y -= block.lineHeight;
    }
    position = source.position;
    updateVisuals();
}

void TextBox::addLine(const TextLabel& source, const TextLine& line, float y)
{
    float x = 0;
    // Truncating keeps the start on a whole unit: a width of 45 gives -22.
    if (source.printFlags & FontGDI::FLAG_CENTER)
        x = std::trunc(-line.width / 2);
    else if (source.printFlags & FontGDI::FLAG_RIGHT)
        x = -std::trunc(line.width);
    for (auto* run = line.firstSegment(); run; run = static_cast<TextLineSegment*>(run->next)) {
        const uint32_t colour = run->colour == DEFAULT_TEXT_COLOUR ? source.color : run->colour;
        auto* label = new TextLabel(x, y, 0, run->text, source.font, colour);
        label->printFlags = RUN_PRINT_FLAGS;
        label->bShadow = source.bShadow;
        label->bDeleteWhenDone = source.bDeleteWhenDone;
        label->delay = source.delay;
        label->duration = source.duration;
        label->fadeIn = source.fadeIn;
        label->fadeOut = source.fadeOut;
        addChild(label);
        x += run->width;
    }
}

void TextBox::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    if (bDeleteWhenEmpty && !firstChild)
        bDead = true;
}

void TextBox::updateVisuals()
{
    // The base call comes first so that the labels get the current xform.
    Renderable::updateVisuals();
    for (auto* child = firstChild; child; child = child->next)
        static_cast<TextLabel*>(child)->setPostMatrix(&xform);
}

// The box has no picture of its own: drawing it is drawing its labels.
void TextBox::render()
{
    if (!bHidden)
        OxaBase::render();
}
