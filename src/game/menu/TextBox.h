#pragma once

#include "engine/media/Renderable.h"

class TextLabel;
class TextLine;

// A label's text word-wrapped into a block of labels, one per colour run,
// that move, turn and scale with the box. The block and its lines are
// placed round the box's position as the label's print flags place a line.
class TextBox : public Renderable {
public:
    // A line height below 0 takes the font's. The source is only read.
    TextBox(const TextLabel& source, int maxWidth, int lineHeight);

    // Ends the box once every label has run out, when the source would
    // have ended.
    void tick(double time, double dt) override;
    // Hands the box's placement on to its labels.
    void updateVisuals() override;
    void render() override;

    float width = 0;
    float height = 0;
    bool bDeleteWhenEmpty;

private:
    void addLine(const TextLabel& source, const TextLine& line, float y);
};
