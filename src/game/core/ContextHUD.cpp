#include "game/core/ContextHUD.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Colour.h"
#include "engine/media/FontGDI.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "engine/net/NetRole.h"
#include "game/records/GameConfiguration.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerInput.h"
#include "game/core/PlayerObject.h"
#include "game/effects/BonusNotification.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/TextLabel.h"
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

OXA_REGISTER_CLASS_ID(ContextHUD, 0xEABB58A6, Context);

ContextHUD::TouchButtons ContextHUD::buttons;

namespace {

constexpr std::array<float, ContextHUD::HEAT_LAYERS> HEAT_FROM{0.00f, 0.10f, 0.20f, 0.30f, 0.40f};
constexpr std::array<float, ContextHUD::HEAT_LAYERS> HEAT_TO{0.96f, 0.97f, 0.98f, 0.99f, 1.00f};
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t OVERHEATED_GREY = 0xFF808080;
constexpr uint32_t COUNTER_COLOUR = 0xC0FFFFFF;
constexpr uint32_t DIM_WHITE = 0x80FFFFFF;
// The tip line stands on its origin.
constexpr int ALIGN_STANDING = 0x24;
constexpr int ALIGN_CENTRED = 4;
constexpr int DEBUG_COUNTERS = 0x100;
// The reserve below which the overheat beep sounds, and above which it may
// sound again.
constexpr float BEEP_BELOW = 0.15f;
constexpr float BEEP_REARM_ABOVE = 0.3f;
constexpr int SCORE_LEAD = 3;
constexpr float NAME_WIDTH = 128.0f;
constexpr float ROW_HEIGHT = 24.0f;
// The display keeps this far from the screen's edges and between its parts.
constexpr float EDGE_GAP = 4.0f;
// The scoreboard's frame starts this far from the screen's side edge; its
// values end this far from it and its top row hangs this far below the top
// edge, the names standing this far further in than the values' ends.
constexpr float SCOREBOARD_FRAME_IN = 210.0f;
constexpr float SCOREBOARD_END_IN = 1.0f;
constexpr float SCOREBOARD_TOP_IN = 2.0f;
constexpr float SCOREBOARD_COLUMNS = 200.0f;
// A line starts at its origin and hangs from it.
constexpr int ALIGN_LEFT = 2;
// The lower panel's picture is this wide, and this much of it lies beyond
// the screen's edge.
constexpr float LOWER_PANEL_WIDTH = 320.0f;
constexpr float LOWER_PANEL_OVERHANG = 66.0f;
constexpr float TOUCH_BUTTON_SIZE = 64.0f;
// The touch buttons' centres: this far from the screen's side edge, and
// from its top or bottom edge, further where two players share the screen.
constexpr float PAUSE_BUTTON_X = 100.0f;
constexpr float CORNER_BUTTON_X = 30.0f;
constexpr float TOUCH_BUTTONS_IN = 30.0f;
constexpr float TOUCH_BUTTONS_IN_SHARED = 60.0f;
// The score ends this far from the screen's edge, beside the heat gauge.
constexpr float SCORE_INSET = 92.0f;
// The pop-ups stand clear of the destruction gauge at the screen's edge,
// the first this far below the top edge.
constexpr float POPUP_EDGE_INSET = 22.0f;
constexpr float POPUPS_BELOW_TOP = 50.0f;
// The destruction gauge reads the damage of the last quarter second as a
// rate per second: the full gauge stands for 8000, and a stub stays even
// without damage.
constexpr double DAMAGE_WINDOW_SECONDS = 0.25;
constexpr float DAMAGE_RATE_FULL = 8000.0f;
constexpr float DESTRUCTION_STUB = 0.025f;
constexpr float GAUGE_EDGE_INSET = 10.0f;
// The label follows the level up to here only.
constexpr float DESTRUCTION_LABEL_HIGHEST = 0.45f;
constexpr uint32_t DESTRUCTION_COLD = 0xFF8000FF;
constexpr uint32_t DESTRUCTION_HOT = 0xFF80FF00;
// The fonts' icon characters that point at the gauge from its inner side.
constexpr char16_t ICON_BEFORE = u'\u0004';
constexpr char16_t ICON_AFTER = u'\u0003';
float screenWidth()
{
    return float(OXA_MEDIA->pOxaGraphics->virtualWidth);
}

float screenHeight()
{
    return float(OXA_MEDIA->pOxaGraphics->virtualHeight);
}

const NetRole* presentingRole()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role && role->isClient() ? role : nullptr;
}

int inputMode()
{
    const OxaInput* input = OXA_MEDIA->input.get();
    return input ? input->inputMode : OxaInput::INPUT_NONE;
}

bool showsFireButton()
{
    const int32_t firing = playerSettings().touchFiringMode;
    return inputMode() == OxaInput::INPUT_TOUCH && (firing == 1 || firing == 2);
}

FontQuad* fontOf(ContextHUD::Font font)
{
    if (!GLOBAL)
        return nullptr;
    switch (font) {
        case ContextHUD::FONT_LARGE:
            return GLOBAL->fontLarge;
        case ContextHUD::FONT_MEDIUM:
            return GLOBAL->fontMedium;
        default:
            return GLOBAL->fontSmall;
    }
}

ContextHUD::Item skinItem(const char16_t* texture, int frame, const Vec3& at, const Vec3& scale = {1, 1, 1})
{
    ContextHUD::Item item;
    item.name = texture;
    item.frame = frame;
    item.position = at;
    item.scale = scale;
    return item;
}

// A bar's fill frame cut to the share, clamped to 0 to 1.
ContextHUD::Item barItem(const char16_t* texture, int frame, const Vec3& at, const Vec3& scale, float share,
                         bool bVertical)
{
    ContextHUD::Item item = skinItem(texture, frame, at, scale);
    item.kind = ContextHUD::Item::BAR;
    item.progress = std::clamp(share, 0.0f, 1.0f);
    item.bVertical = bVertical;
    return item;
}

ContextHUD::Item textItem(std::u16string text, const Vec3& at, ContextHUD::Font font, uint32_t colour, int flags)
{
    ContextHUD::Item item;
    item.kind = ContextHUD::Item::TEXT;
    item.name = std::move(text);
    item.position = at;
    item.font = font;
    item.colour = colour;
    item.flags = flags;
    return item;
}

// The items added since `from` belong to the element.
void tag(std::vector<ContextHUD::Item>& items, size_t from, ContextHUD::Element element)
{
    for (size_t i = from; i < items.size(); ++i)
        items[i].element = element;
}

std::u16string thousands(int64_t value)
{
    return OXA->language->formatThousands(value);
}

// A name that does not fit is cut and ends with "...".
std::u16string fitName(const std::u16string& name)
{
    FontQuad* font = fontOf(ContextHUD::FONT_SMALL);
    if (!font)
        return name;
    const auto width = [font](const std::u16string& text) {
        int w = 0;
        int h = 0;
        font->measureLine(w, h, false, nullptr, FontQuad::FLAG_FALLBACK, text);
        return float(w);
    };
    if (width(name) <= NAME_WIDTH)
        return name;
    std::u16string cut = name;
    while (!cut.empty() && width(cut) > NAME_WIDTH)
        cut.pop_back();
    return cut + u"...";
}

}  // namespace

ContextHUD::ContextHUD()
    : upperLine(fontOf(FONT_MEDIUM), 0, 105, 0, true, ALIGN_CENTRE),
      mainLine(fontOf(FONT_LARGE), 0, 50, 0, true, ALIGN_CENTRE),
      lowerLine(fontOf(FONT_MEDIUM), 0, 10, 0, true, ALIGN_CENTRE),
      tipLine(fontOf(FONT_SMALL), 0, -screenHeight() / 2, 0, false, ALIGN_STANDING)
{
    // The lines stay for the next message when their text has gone.
    for (AnimatedText* line : messageLinesOf(*this))
        line->bFinishWhenEmpty = false;
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    // The tip line stays between the two bottom corners' panels and buttons.
    const float panelInnerEdge = w2 + LOWER_PANEL_OVERHANG - LOWER_PANEL_WIDTH;
    tipLine.wrapWidth = int32_t(2 * (panelInnerEdge - EDGE_GAP));
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    const int gameType = role ? role->gameType : NetRole::GAME_LOCAL;
    hudSide = sideFor(role && role->bHeadless, OXA->language && OXA->language->isRightToLeft(), gameType,
                      playerSettings().touchFiringMode);
    // The buttons stand in the corners away from the panels, a little
    // further in where two players share the screen. Only the display that
    // is shown places them: other roles of the program build displays too.
    if (!role || !role->isClient() || role->bHeadless)
        return;
    const float side = float(hudSide);
    const float d = gameType == NetRole::GAME_TWO_PLAYERS ? TOUCH_BUTTONS_IN_SHARED : TOUCH_BUTTONS_IN;
    buttons = {{(PAUSE_BUTTON_X - w2) * side, h2 - d, 0},
               {(CORNER_BUTTON_X - w2) * side, h2 - d, 0},
               {(CORNER_BUTTON_X - w2) * side, d - h2, 0}};
}

bool ContextHUD::hasScoreboard(int gameType)
{
    return gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET || gameType == NetRole::GAME_PLAYBACK;
}

ContextHUD::~ContextHUD() = default;

void ContextHUD::addBonusPopup(uint32_t colour, std::u16string title, std::u16string valueText)
{
    const NetRole* role = presentingRole();
    if (role && !role->bHeadless)
        bonusPopups.push_back(std::make_unique<BonusNotification>(colour, hudSide, false, std::move(title),
                                                                  std::move(valueText)));
}

// The first five stand under the upper panel, each below the one before.
// Once the oldest has shown for a second the list scrolls up by one place,
// the oldest under the upper panel, and then lets it go: so pop-ups leave
// one a second, oldest first.
void ContextHUD::tickPopups(double tickTime, double tickDt)
{
    const float top = std::floor(popupScroll) + screenHeight() / 2 - POPUPS_BELOW_TOP;
    for (size_t i = 0; i < bonusPopups.size() && i < POPUPS_SHOWN; ++i) {
        BonusNotification& popup = *bonusPopups[i];
        popup.basePosition = {(screenWidth() / 2 - POPUP_EDGE_INSET) * float(hudSide),
                              top - POPUP_SPACING * float(i), 0};
        popup.tick(tickTime, tickDt);
    }
    if (bonusPopups.empty() || bonusPopups.front()->timeInState <= POPUP_SECONDS)
        return;
    popupScroll += POPUP_SPACING * float(tickDt);
    if (popupScroll > POPUP_SPACING) {
        popupScroll = 0;
        bonusPopups.pop_front();
    }
}

int32_t ContextHUD::sideFor(bool bHeadless, bool bRightToLeft, int gameType, int32_t touchFiringMode)
{
    int32_t side = bHeadless ? 1 : -1;
    if (bRightToLeft)
        side = -side;
    const bool bFireOnPanelSide = gameType == NetRole::GAME_TWO_PLAYERS ? touchFiringMode == 2 : touchFiringMode == 1;
    return bFireOnPanelSide ? -side : side;
}

float ContextHUD::heatLayerFill(int layer, float heat)
{
    const float from = HEAT_FROM[size_t(layer)];
    const float to = HEAT_TO[size_t(layer)];
    return std::clamp((heat - from) / (to - from), 0.0f, 1.0f);
}

PlayerInfo* ContextHUD::localPlayer() const
{
    if (!presentingRole())
        return nullptr;
    const auto* root = static_cast<const MyRootObject*>(THEROLE->root);
    return root ? root->findLocalPlayerInfo() : nullptr;
}

void ContextHUD::tickContents(double tickTime, double tickDt)
{
    if (!presentingRole())
        return;
    Context::tickContents(tickTime, tickDt);
    tickPopups(tickTime, tickDt);
    PlayerInfo* player = localPlayer();
    if (!player)
        return;
    crosshairPosition = player->sampledTarget;
    scoreboardColumn = int32_t(std::floor(tickTime / SCOREBOARD_COLUMN_SECONDS)) % 3;
    const float goal = float(int64_t(player->score) + SCORE_LEAD);
    if (displayedScore.to != goal)
        displayedScore.setTarget(goal, 0);
    displayedScore.tick(tickTime, tickDt);
    const GameController* controller = GameController::current();
    if (controller && controller->unlockables[GameController::UNLOCKABLE_DESTRUCTION_METER])
        tickDestruction(*player, tickTime, tickDt);
    if (const PlayerObject* ship = player->getShip())
        tickOverheatBeep(ship->getHeat());
    for (AnimatedText* line : messageLinesOf(*this))
        line->tick(tickTime, tickDt);
}

void ContextHUD::setMessage(size_t line, std::u16string_view text, double seconds)
{
    AnimatedText& shown = *messageLinesOf(*this).at(line);
    if (shown.font)
        shown.setText(text, seconds);
}

void ContextHUD::tickDestruction(PlayerInfo& player, double tickTime, double tickDt)
{
    if (player.damageDealt > 0) {
        damageSamples.push_back({float(player.damageDealt), tickTime});
        player.damageDealt = 0;
    }
    while (!damageSamples.empty() && tickTime - damageSamples.front().time > DAMAGE_WINDOW_SECONDS)
        damageSamples.pop_front();
    float sum = 0;
    for (const DamageSample& sample : damageSamples)
        sum += sample.damage;
    const float rate = sum / float(DAMAGE_WINDOW_SECONDS);
    destructionLevel.tick(tickTime, tickDt);
    const float level = std::min(rate / DAMAGE_RATE_FULL + DESTRUCTION_STUB, 1.0f);
    if (level > destructionLevel.value) {
        destructionLevel.setValue(level);
        destructionLevel.setTarget(0, 0);
    }
    placeDestructionLabel(rate);
}

// The rate as a number, pointed at the gauge from the inner side, coloured
// from cold to hot and standing at the height of the gauge's level.
void ContextHUD::placeDestructionLabel(float rate)
{
    const float value = destructionLevel.value;
    destructionText.clear();
    if (rate > 0) {
        destructionText = formatString(u"%d", int32_t(rate));
        if (hudSide == -1)
            destructionText.insert(destructionText.begin(), ICON_BEFORE);
        else
            destructionText.push_back(ICON_AFTER);
    }
    lerpColor(destructionColour, DESTRUCTION_COLD, DESTRUCTION_HOT, value);
    const float height = findSkin(u"hudDestruction", 0)->height;
    const Vec3 gauge = destructionGaugePosition();
    destructionTextPosition = {gauge.x - float(hudSide),
                               gauge.y + std::clamp(value - 0.5f, -0.5f, DESTRUCTION_LABEL_HIGHEST) * height, 0};
}

Vec3 ContextHUD::destructionGaugePosition() const
{
    return {(screenWidth() / 2 - GAUGE_EDGE_INSET) * float(hudSide), 0, 0};
}

void ContextHUD::tickOverheatBeep(float reserve)
{
    if (reserve > BEEP_REARM_ABOVE)
        bOverheatBeepArmed = true;
    if (reserve < BEEP_BELOW && bOverheatBeepArmed) {
        playGameSound(u"overheatBeep");
        bOverheatBeepArmed = false;
    }
}

std::vector<ContextHUD::Item> ContextHUD::layout() const
{
    std::vector<Item> items;
    const PlayerInfo* player = localPlayer();
    const GameController* controller = GameController::current();
    if (!player || !controller)
        return items;
    addPopups(items);
    addPanels(items, *player, *controller);
    if (hasScoreboard(presentingRole()->gameType))
        addScoreboard(items);
    addTouchButtons(items, *player);
    if (player->bPointerControl && playerSettings().touchControlMethod == 0 && inputMode() == OxaInput::INPUT_TOUCH)
        items.push_back(skinItem(u"crosshair", 0, crosshairPosition));
    if (OXA_CORE->debugLevel & DEBUG_COUNTERS)
        addDebugCounters(items, *controller);
    if (!presentingRole()->bHeadless)
        addMessageLines(items);
    return items;
}

void ContextHUD::addPanels(std::vector<Item>& items, const PlayerInfo& player, const GameController& controller) const
{
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    const float side = float(hudSide);
    const Item panel = upperPanelFrame();
    const Vec3 upper = panel.position;
    size_t from = items.size();
    items.push_back(panel);
    const PlayerObject* ship = player.getShip();
    if (ship) {
        const float heat = 1 - ship->getHeat();
        for (int layer = 0; layer < HEAT_LAYERS; ++layer) {
            Item bar = barItem(u"hudHeat", layer, {(w2 - 168) * side, h2 - 16, 0}, {-side, 1, 1},
                               heatLayerFill(layer, heat), false);
            bar.colour = ship->isOverheated() ? OVERHEATED_GREY : WHITE;
            items.push_back(bar);
        }
    }
    // The count may pass the top of the score's range on its way to it.
    const int64_t shown = std::min(int64_t(displayedScore.value), int64_t(player.score));
    items.push_back(scoreItem(thousands(shown), {upper.x - SCORE_INSET * side, h2 - 16, 0}));
    tag(items, from, ELEMENT_UPPER_PANEL);
    from = items.size();
    if (controller.unlockables[GameController::UNLOCKABLE_DESTRUCTION_METER])
        addDestructionGauge(items);
    tag(items, from, ELEMENT_DESTRUCTION);
    from = items.size();
    const Stats& wave = controller.waveStats;
    if (showsWaveProgress(controller)) {
        const Item bar = waveProgressFrame();
        const Vec3 at = bar.position;
        items.push_back(bar);
        const float share = wave.totalEnemyHealth > 0 ? float(wave.damageDealt) / float(wave.totalEnemyHealth) : 0.0f;
        const Item fill = barItem(u"progressBoss", 1, at, {1, 1, 1}, share, false);
        items.push_back(fill);
        if (fill.progress > 0)
            items.push_back(textItem(formatString(u"%.2lf%%", double(fill.progress) * 100), at, FONT_SMALL, WHITE,
                                     ALIGN_CENTRE));
    }
    tag(items, from, ELEMENT_WAVE_PROGRESS);
    from = items.size();
    const Item lowerPanel = lowerPanelFrame();
    const Vec3 lower = lowerPanel.position;
    items.push_back(lowerPanel);
    const float o = hudSide == -1 ? 92.0f : -204.0f;
    const int32_t power = ship && ship->getWeapon() ? ship->getWeapon()->getPowerLevel() : 0;
    const std::array<int32_t, 4> counters{player.lives, player.missiles, power, player.food};
    for (size_t i = 0; i < counters.size(); ++i) {
        items.push_back(textItem(formatString(u"%d", counters[i]), {lower.x + o + 40 * float(i), lower.y + 14, 0},
                                 FONT_SMALL, COUNTER_COLOUR, ALIGN_LEFT_MIDDLE));
    }
    tag(items, from, ELEMENT_LOWER_PANEL);
}

// The score ends beside the heat gauge and runs towards the screen's edge;
// a score too long for the room there is drawn smaller.
ContextHUD::Item ContextHUD::scoreItem(std::u16string text, const Vec3& at) const
{
    Item item = textItem(std::move(text), at, FONT_MEDIUM, WHITE, hudSide == -1 ? ALIGN_RIGHT_MIDDLE : ALIGN_LEFT_MIDDLE);
    const Box box = boundsOf(item);
    const float room = SCORE_INSET - EDGE_GAP;
    const float width = box.right - box.left;
    if (width > room) {
        const float shrink = room / width;
        item.scale = {shrink, shrink, 1};
    }
    return item;
}

// The gauge stands at the inner side of the panel's screen edge, its label
// beside it at the height of its level.
void ContextHUD::addDestructionGauge(std::vector<Item>& items) const
{
    const Vec3 at = destructionGaugePosition();
    const Vec3 mirrored{-float(hudSide), 1, 1};
    items.push_back(skinItem(u"hudDestruction", 0, at, mirrored));
    items.push_back(barItem(u"hudDestruction", 1, at, mirrored, destructionLevel.value, true));
    if (!destructionText.empty()) {
        items.push_back(textItem(destructionText, destructionTextPosition, FONT_SMALL, destructionColour,
                                 hudSide == -1 ? ALIGN_LEFT_MIDDLE : ALIGN_RIGHT_MIDDLE));
    }
}

ContextHUD::Item ContextHUD::upperPanelFrame() const
{
    const float side = float(hudSide);
    Item panel = skinItem(u"hud", 0, {screenWidth() / 2 * side, screenHeight() / 2, 0}, {-side, 1, 1});
    panel.bEdgePanel = true;
    return panel;
}

ContextHUD::Item ContextHUD::lowerPanelFrame() const
{
    const Vec3 at{(screenWidth() / 2 + LOWER_PANEL_OVERHANG) * float(hudSide), -screenHeight() / 2, 0};
    Item panel = skinItem(u"hud", hudSide == -1 ? 1 : 2, at);
    panel.bEdgePanel = true;
    return panel;
}

ContextHUD::Item ContextHUD::waveProgressFrame() const
{
    return skinItem(u"progressBoss", 0, {0, screenHeight() / 2 - 15, 0});
}

bool ContextHUD::showsWaveProgress(const GameController& controller) const
{
    return !presentingRole()->bHeadless && controller.showsWaveProgress();
}

// The scoreboard stands in the top corner away from the panels. Its frame
// holds the header and four rows; with fewer players it rises, so that its
// lower edge stays under the last row.
void ContextHUD::addScoreboard(std::vector<Item>& items) const
{
    const size_t from = items.size();
    const auto* root = static_cast<const MyRootObject*>(THEROLE->root);
    const std::vector<PlayerInfo*> players = root->listPlayers();
    const float s = -float(hudSide);
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    Item frame = skinItem(u"gui-game-scoreboard", 0,
                          {(w2 - SCOREBOARD_FRAME_IN) * s, h2 - ROW_HEIGHT * float(players.size() + 1), 0}, {s, 1, 1});
    frame.bEdgePanel = true;
    items.push_back(frame);
    const Vec3 corner{(w2 - SCOREBOARD_END_IN) * s, h2 - SCOREBOARD_TOP_IN, 0};
    const float startX = corner.x - SCOREBOARD_COLUMNS * s;
    const int lineStart = s > 0 ? ALIGN_LEFT : FontGDI::FLAG_RIGHT;
    const int lineEnd = s > 0 ? FontGDI::FLAG_RIGHT : ALIGN_LEFT;
    constexpr std::array<TextId, 3> HEADERS{TextId::SCORE, TextId::LIVES, TextId::PING};
    float y = corner.y;
    items.push_back(textItem(OXA->language->getText(HEADERS[size_t(scoreboardColumn)]), {startX, y, 0}, FONT_SMALL,
                             WHITE, lineStart));
    for (const PlayerInfo* player : players) {
        y -= ROW_HEIGHT;
        items.push_back(textItem(fitName(player->playerName), {startX, y, 0}, FONT_SMALL,
                                 PlayerInfo::playerID2color(player->playerID), lineStart | FontQuad::FLAG_FALLBACK));
        std::u16string value;
        if (scoreboardColumn == 0)
            value = thousands(player->score);
        else if (scoreboardColumn == 1)
            value = formatString(u"%d", player->lives);
        else
            value = formatString(u"%dms", int32_t(player->ping * 1000));
        items.push_back(textItem(value, {corner.x, y, 0}, FONT_SMALL, WHITE, lineEnd));
    }
    tag(items, from, ELEMENT_SCOREBOARD);
}

// A pop-up shows from its second frame, once it has found its place.
void ContextHUD::addPopups(std::vector<Item>& items) const
{
    for (const auto& popup : bonusPopups) {
        if (popup->timeInState == 0)
            continue;
        Item item;
        item.kind = Item::SPRITE;
        item.sprite = popup.get();
        item.name = u"hud";
        item.frame = 3;
        item.position = popup->position;
        item.scale = popup->scale;
        item.element = ELEMENT_POPUPS;
        items.push_back(item);
    }
}

void ContextHUD::addTouchButtons(std::vector<Item>& items, const PlayerInfo& player) const
{
    if (inputMode() != OxaInput::INPUT_TOUCH)
        return;
    items.push_back(skinItem(u"hud-touchscreen", 1, buttons.pause));
    items.back().element = ELEMENT_PAUSE_BUTTON;
    if (player.missiles > 0) {
        items.push_back(skinItem(u"hud-touchscreen", 3, buttons.missile));
        items.back().element = ELEMENT_MISSILE_BUTTON;
    }
    if (showsFireButton()) {
        items.push_back(skinItem(u"hud-touchscreen", 4, buttons.fire));
        items.back().element = ELEMENT_FIRE_BUTTON;
    }
}

void ContextHUD::addDebugCounters(std::vector<Item>& items, const GameController& controller) const
{
    const float h2 = screenHeight() / 2;
    const auto line = [&items](std::u16string text, float y, uint32_t colour) {
        items.push_back(textItem(std::move(text), {0, y, 0}, FONT_SMALL, colour, ALIGN_CENTRED));
    };
    line(formatString(u"planet %d (%.2lf%%)", controller.planet, double(controller.planetProgress) * 100), h2 - 10,
         WHITE);
    line(formatString(u"wave %d (%.2lf%%)", controller.waveIndex, double(controller.gameProgress) * 100), h2 - 30,
         WHITE);
    line(formatString(u"waveInPlanet %d-%d", controller.planet, controller.waveInPlanet), h2 - 50, WHITE);
    line(formatString(u"primaryEnemies %d", controller.primaryEnemyCount), h2 - 70, DIM_WHITE);
    line(formatString(u"secondaryEnemies %d", controller.secondaryEnemyCount), h2 - 90, DIM_WHITE);
}

// The glyphs or labels of the four message lines, over everything else.
void ContextHUD::addMessageLines(std::vector<Item>& items) const
{
    for (const AnimatedText* line : messageLinesOf(*this)) {
        for (BasicLink* link = line->firstChild; link; link = link->next) {
            auto* sprite = static_cast<Renderable*>(static_cast<OxaBase*>(link));
            if (sprite->bDead)
                continue;
            Item item;
            item.kind = Item::SPRITE;
            item.sprite = sprite;
            item.position = sprite->position;
            item.scale = sprite->scale;
            item.colour = sprite->color;
            if (const auto* label = dynamic_cast<const TextLabel*>(sprite))
                item.name = label->text;
            if (line == &tipLine)
                item.element = ELEMENT_TIP_LINE;
            items.push_back(item);
        }
    }
}

void ContextHUD::drawContents()
{
    if (!presentingRole())
        return;
    Context::drawContents();
    for (const Item& item : layout())
        draw(item);
}

// Skins that are not loaded and fonts that do not exist draw nothing.
void ContextHUD::draw(const Item& item) const
{
    if (item.kind == Item::SPRITE) {
        item.sprite->render();
        return;
    }
    if (item.kind == Item::TEXT) {
        FontQuad* font = fontOf(item.font);
        if (!font)
            return;
        if (item.scale.x == 1 && item.scale.y == 1) {
            font->drawText(item.position.x, item.position.y, item.position.z, item.colour, item.flags, item.name);
            return;
        }
        Renderable line;
        line.bSkipVisibility = true;
        line.color = item.colour;
        line.setPlacement(nullptr, &item.position, nullptr, &item.scale, nullptr);
        font->renderText(&line, item.flags, item.name);
        return;
    }
    Skin* skin = findSkin(item.name, item.frame);
    if (item.kind == Item::BAR) {
        // A bar is cut from a frame of a single texture.
        const auto* fill = dynamic_cast<const Quad*>(skin);
        if (!fill)
            return;
        ProgressBar bar(fill->pTexture, -1, item.frame, item.bVertical);
        bar.bSkipVisibility = true;
        bar.position = item.position;
        bar.scale = item.scale;
        bar.color = item.colour;
        bar.setProgress(item.progress);
        bar.updateVisuals();
        bar.render();
        return;
    }
    Renderable sprite;
    sprite.bSkipVisibility = true;
    sprite.color = item.colour;
    sprite.setPlacement(skin, &item.position, nullptr, &item.scale, nullptr);
    sprite.render();
}

bool ContextHUD::Box::overlaps(const Box& other) const
{
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
}

bool ContextHUD::Box::contains(const Box& other) const
{
    return left <= other.left && other.right <= right && bottom <= other.bottom && other.top <= top;
}

ContextHUD::Box ContextHUD::screenBox()
{
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    return {-w2, -h2, w2, h2};
}

namespace {

// The box between two corners in any order.
ContextHUD::Box spanning(float x1, float y1, float x2, float y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A line hangs from its origin unless its flags move it; the glyphs hang
// from their top left corners.
ContextHUD::Box textBounds(FontQuad& font, std::u16string_view text, int flags, const Vec3& at, const Vec3& scale)
{
    int width = 0;
    int height = 0;
    font.measureLine(width, height, false, nullptr, flags, text);
    const PrintOffset offset =
        printFlagOffset(flags, width, font.fontHeightRaw, font.fontBaselineRaw, font.fontUppercaseLineRaw);
    const float sx = font.scale.x * scale.x;
    const float sy = font.scale.y * scale.y;
    const float left = at.x + float(offset.x) * sx;
    const float top = at.y + float(offset.y) * sy;
    return spanning(left, top, left + float(width) * sx, top - float(height) * sy);
}

ContextHUD::Box skinBounds(const Skin& skin, const Vec3& at, const Vec3& scale)
{
    const float left = -skin.width / 2 - skin.origin.x;
    const float bottom = -skin.height / 2 - skin.origin.y;
    return spanning(at.x + scale.x * left, at.y + scale.y * bottom, at.x + scale.x * (left + skin.width),
                    at.y + scale.y * (bottom + skin.height));
}

}  // namespace

ContextHUD::Box ContextHUD::boundsOf(const Item& item)
{
    if (item.kind == Item::TEXT) {
        FontQuad* font = fontOf(item.font);
        return font ? textBounds(*font, item.name, item.flags, item.position, item.scale) : Box{};
    }
    if (item.kind == Item::SPRITE) {
        if (const auto* label = dynamic_cast<const TextLabel*>(item.sprite))
            return label->font ? textBounds(*label->font, label->text, label->printFlags, item.position, item.scale)
                               : Box{};
        const Skin* skin = item.sprite ? item.sprite->pSkin : nullptr;
        return skin ? skinBounds(*skin, item.position, item.scale) : Box{};
    }
    return skinBounds(*findSkin(item.name, item.frame), item.position, item.scale);
}
