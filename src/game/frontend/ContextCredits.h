#pragma once

#include "engine/media/Context.h"
#include "engine/base/Vec3.h"
#include "game/menu/ContextMenu.h"

#include <string>

// A column of text lines rising slowly up the screen, fading in near the
// bottom edge and out near the top; lines that have left the top are
// deleted. Titles and lines get copies deeper in the scene that the
// perspective draws smaller: they read as shadows.
class ContextTextRoll : public Context {
public:
    ContextTextRoll();

    void tickContents(double time, double dt) override;

    void addTitle(const std::u16string& text);
    // Up to two texts in columns either side of the centre; a left text
    // alone is centred.
    void addLine(const std::u16string& left, const std::u16string& right);
    void placeLine(float depth, uint32_t colour, std::u16string left, std::u16string right);
    void addCredits();

    // The alpha of a label at that height of the view.
    static uint8_t alphaAt(float y, float top, float bottom);

    OxaBase* entries;
    Vec3 velocity{0, 20, 0};
    float cursorY;
};

// The credits rolling over the starfield with the build's version in the
// corner; any skip press, Escape or the end of its time closes it.
class ContextCredits : public ContextMenu {
public:
    static constexpr double LIFETIME = 291.0;

    ContextCredits();

    ContextTextRoll* roll;
};
