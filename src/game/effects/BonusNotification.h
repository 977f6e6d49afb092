#pragma once

#include "engine/media/Renderable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The panel that names a bonus the local player earned and its value. It
// slides in from its side of the display; its owner stacks and retires it.
class BonusNotification : public Renderable {
public:
    // Side -1 is the layout of a single player; +1 is drawn mirrored.
    BonusNotification(uint32_t colour, int32_t side, bool bNarrow, std::u16string title, std::u16string valueText);

    void tick(double time, double dt) override;
    void render() override;

    // Each text where it is drawn, with its horizontal squeeze.
    struct Line {
        std::u16string_view text;
        Vec3 position;
        float squeeze;
        int flags;
    };
    // The title, then the value.
    std::array<Line, 2> lines() const;

    // How far the title is squeezed to fit beside the value into room
    // units.
    static float titleSqueeze(float room, float titleWidth, float valueWidth);

    // Where the panel rests, set by its owner every frame.
    Vec3 basePosition;
    int32_t side;
    std::u16string title;
    std::u16string valueText;
    bool bNarrow;
};
