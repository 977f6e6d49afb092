#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Context.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/InterpolatedValue.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class BonusNotification;
class GameController;
class PlayerInfo;

// The head-up display over the play field: the message lines, the score,
// the heat gauge, the counters of lives, missiles, power and food, the
// wave's progress, the destruction gauge, the scoreboard of network games,
// the touch buttons, the crosshair and the local player's bonus pop-ups. It
// shows only on peers that present
// the game, and only what concerns the player of that peer. Coordinates are
// the virtual screen's: origin in the middle, y upwards.
class ContextHUD : public Context {
public:
    OXA_DECLARE_CLASS()

    enum Font { FONT_SMALL, FONT_MEDIUM, FONT_LARGE };
    // The parts of the display that must stay apart and on the screen; the
    // items of one part may lie over each other (a panel and its texts).
    // The crosshair, the debug counters and the three message lines in the
    // middle are drawn over everything on purpose and are left out.
    enum Element {
        ELEMENT_NONE,
        ELEMENT_UPPER_PANEL,
        ELEMENT_LOWER_PANEL,
        ELEMENT_DESTRUCTION,
        ELEMENT_WAVE_PROGRESS,
        ELEMENT_SCOREBOARD,
        ELEMENT_PAUSE_BUTTON,
        ELEMENT_MISSILE_BUTTON,
        ELEMENT_FIRE_BUTTON,
        ELEMENT_TIP_LINE,
        ELEMENT_POPUPS,
    };
    // A box of the virtual screen, y upwards.
    struct Box {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;
        bool overlaps(const Box& other) const;
        bool contains(const Box& other) const;
    };
    // One thing the display draws: a frame of a texture, a bar cut to its
    // progress, a line of text, or a glyph or label of a message line.
    struct Item {
        enum Kind { SKIN, BAR, TEXT, SPRITE };
        Kind kind = SKIN;
        // The texture's name, or the text.
        std::u16string name;
        int frame = 0;
        Vec3 position;
        Vec3 scale{1, 1, 1};
        uint32_t colour = 0xFFFFFFFF;
        int flags = 0;
        Font font = FONT_SMALL;
        // Bars: the share of the fill frame shown, 0 to 1, from the left
        // or, for vertical bars, from the bottom.
        float progress = 0;
        bool bVertical = false;
        // Sprites: a message line's own glyph or label, or a bonus pop-up,
        // drawn as it stands; it lives until its owner's next tick.
        Renderable* sprite = nullptr;
        Element element = ELEMENT_NONE;
        // A panel against a screen edge, whose body may run on past it.
        bool bEdgePanel = false;
    };
    // The centres of the touch buttons, which the players' touch input
    // reads too.
    struct TouchButtons {
        Vec3 pause;
        Vec3 missile;
        Vec3 fire;
    };

    static constexpr int HEAT_LAYERS = 5;
    // The message lines by index: 0 to 2 the three lines in the middle, 3
    // the tip line at the bottom.
    static constexpr size_t MESSAGE_LINES = 4;
    static constexpr double SCOREBOARD_COLUMN_SECONDS = 3.0;
    // Fonts' alignment flags.
    static constexpr int ALIGN_CENTRE = 0x14;
    static constexpr int ALIGN_RIGHT_MIDDLE = 24;
    static constexpr int ALIGN_LEFT_MIDDLE = 18;

    // The pop-ups stand 30 units apart; the first five show at once.
    static constexpr float POPUP_SPACING = 30.0f;
    static constexpr size_t POPUPS_SHOWN = 5;
    // The oldest pop-up stays this long before the list scrolls it away.
    static constexpr double POPUP_SECONDS = 1.0;
    ContextHUD();
    ~ContextHUD() override;

    void tickContents(double time, double dt) override;
    void drawContents() override;

    // Shows a text on a message line for that long; an empty text clears
    // the line.
    void setMessage(size_t line, std::u16string_view text, double seconds);

    // A bonus of the local player, at the end of the pop-up list; where
    // the game is shown with the panel's picture.
    void addBonusPopup(uint32_t colour, std::u16string title, std::u16string valueText);

    // What the display shows now, in drawing order; empty without a local
    // player.
    std::vector<Item> layout() const;
    // Where an item covers the screen: a picture by its frame, a text by its
    // font; an empty box for what has neither.
    static Box boundsOf(const Item& item);
    static Box screenBox();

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
    // The destruction gauge's level, 0 to 1: it jumps up with the damage
    // rate and falls back at its own rate.
    InterpolatedValue destructionLevel{CURVE_LINEAR, 4.0f};
    // The local player's recent damage, oldest first.
    struct DamageSample {
        float damage = 0;
        double time = 0;
    };
    std::deque<DamageSample> damageSamples;
    // The damage rate beside the gauge; empty while there is none.
    std::u16string destructionText;
    uint32_t destructionColour = 0xFFFFFFFF;
    Vec3 destructionTextPosition;
    AnimatedText upperLine;
    AnimatedText mainLine;
    AnimatedText lowerLine;
    AnimatedText tipLine;
    // The bonus pop-ups, oldest first; not children, so that only the
    // first five tick.
    std::deque<std::unique_ptr<BonusNotification>> bonusPopups;
    // The list's upward scroll while the oldest pop-up leaves, 0 to 30.
    float popupScroll = 0;

private:
    void tickPopups(double time, double dt);
    // The local player of a presenting peer, or null.
    PlayerInfo* localPlayer() const;
    void addPanels(std::vector<Item>& items, const PlayerInfo& player, const GameController& controller) const;
    Item scoreItem(std::u16string text, const Vec3& at) const;
    void addScoreboard(std::vector<Item>& items) const;
    Item upperPanelFrame() const;
    Item lowerPanelFrame() const;
    Item waveProgressFrame() const;
    bool showsWaveProgress(const GameController& controller) const;
    void addPopups(std::vector<Item>& items) const;
    static bool hasScoreboard(int gameType);
    void addTouchButtons(std::vector<Item>& items, const PlayerInfo& player) const;
    void addDebugCounters(std::vector<Item>& items, const GameController& controller) const;
    void addMessageLines(std::vector<Item>& items) const;
    void tickOverheatBeep(float reserve);
    void tickDestruction(PlayerInfo& player, double time, double dt);
    void placeDestructionLabel(float rate);
    Vec3 destructionGaugePosition() const;
    void addDestructionGauge(std::vector<Item>& items) const;
    template <class Self>
    static auto messageLinesOf(Self& self)
    {
        return std::array{&self.upperLine, &self.mainLine, &self.lowerLine, &self.tipLine};
    }
    void draw(const Item& item) const;

    static TouchButtons buttons;
};
