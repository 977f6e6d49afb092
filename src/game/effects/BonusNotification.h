#pragma once

#include "engine/media/Renderable.h"

#include <cstdint>
#include <string>

// The panel that names a bonus the local player earned and its value. It
// slides in from its side of the display; its owner stacks and retires it.
class BonusNotification : public Renderable {
public:
    // Side -1 is the layout of a single player; +1 is drawn mirrored.
    BonusNotification(uint32_t colour, int32_t side, bool bNarrow, std::u16string title, std::u16string valueText);

    void tick(double time, double dt) override;
    void render() override;

    // Where the panel rests, set by its owner every frame.
    Vec3 basePosition;
    int32_t side;
    std::u16string title;
    std::u16string valueText;
    bool bNarrow;
};
