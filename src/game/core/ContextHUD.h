#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Context.h"
#include "game/effects/InterpolatedValue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameController;
class PlayerInfo;

// The head-up display over the play field: the message lines, the score,
// the heat gauge, the counters of lives, missiles, power and food, the
// wave's progress, the scoreboard of network games, the touch buttons and
// the crosshair. It shows only on peers that present the game, and only
// what concerns the player of that peer. Coordinates are the virtual
// screen's: origin in the middle, y upwards.
class ContextHUD : public Context {
public:
    OXA_DECLARE_CLASS()

    enum Font { FONT_SMALL, FONT_MEDIUM, FONT_LARGE };
    // One thing the display draws: a frame of a texture, a bar cut to its
    // progress, or a line of text.
    struct Item {
        enum Kind { SKIN, BAR, TEXT };
        Kind kind = SKIN;
        // The texture's name, or the text.
        std::u16string name;
        int frame = 0;
        Vec3 position;
        Vec3 scale{1, 1, 1};
        uint32_t colour = 0xFFFFFFFF;
        int flags = 0;
        Font font = FONT_SMALL;
        // Bars: the share of the fill frame shown, 0 to 1.
        float progress = 0;
    };
    // The centres of the touch buttons, which the players' touch input
    // reads too.
    struct TouchButtons {
        Vec3 pause;
        Vec3 missile;
        Vec3 fire;
    };

    static constexpr int HEAT_LAYERS = 5;
    static constexpr double SCOREBOARD_COLUMN_SECONDS = 3.0;
    // Fonts' alignment flags.
    static constexpr int ALIGN_CENTRE = 0x14;
    static constexpr int ALIGN_RIGHT_MIDDLE = 24;
    static constexpr int ALIGN_LEFT_MIDDLE = 18;

    ContextHUD();

    void tickContents(double time, double dt) override;
    void drawContents() override;

    // What the display shows now, in drawing order; empty without a local
    // player.
    std::vector<Item> layout() const;

    // The side of the screen that carries the player's panel: -1 left, +1
    // right.
    static int32_t sideFor(bool bHeadless, bool bRightToLeft, int gameType, int32_t touchFiringMode);
    // The share of heat layer i that is filled at a heat (1 - reserve).
    static float heatLayerFill(int layer, float heat);
    static const TouchButtons& touchButtons() { return buttons; }

    int32_t hudSide = -1;
    int32_t scoreboardColumn = 0;
    InterpolatedValue displayedScore{CURVE_LINEAR, 1.25f};
    bool bOverheatBeepArmed = true;
    Vec3 crosshairPosition;

private:
    // The local player of a presenting peer, or null.
    PlayerInfo* localPlayer() const;
    void addPanels(std::vector<Item>& items, const PlayerInfo& player, const GameController& controller) const;
    void addScoreboard(std::vector<Item>& items) const;
    void addTouchButtons(std::vector<Item>& items, const PlayerInfo& player) const;
    void addDebugCounters(std::vector<Item>& items, const GameController& controller) const;
    void addMessageLines(std::vector<Item>& items, const GameController& controller) const;
    void tickOverheatBeep(float reserve);
    void draw(const Item& item) const;

    static TouchButtons buttons;
};
