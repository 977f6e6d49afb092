#include "game/core/ContextHUD.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/net/NetRole.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GameGlobal.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerInput.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/Weapon.h"

#include <algorithm>
#include <array>
#include <cmath>

OXA_REGISTER_CLASS(ContextHUD, Context);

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
// The keypad anchor of a frame's left edge, half way up: a cut bar keeps its
// left end in place.
constexpr int LEFT_MIDDLE = 4;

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
        font->measureLine(w, h, false, nullptr, 0, text);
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
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    const int gameType = role ? role->gameType : NetRole::GAME_LOCAL;
    hudSide = sideFor(role && role->bHeadless, OXA->language && OXA->language->isRightToLeft(), gameType,
                      playerSettings().touchFiringMode);
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    const float d = gameType == NetRole::GAME_TWO_PLAYERS ? 60.0f : 30.0f;
    const float side = float(hudSide);
    buttons = {{(100 - w2) * side, h2 - d, 0}, {(30 - w2) * side, h2 - d, 0}, {(30 - w2) * side, d - h2, 0}};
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
    const PlayerInfo* player = localPlayer();
    if (!player)
        return;
    crosshairPosition = player->sampledTarget;
    scoreboardColumn = int32_t(std::floor(tickTime / SCOREBOARD_COLUMN_SECONDS)) % 3;
    const float goal = float(player->score + SCORE_LEAD);
    if (displayedScore.to != goal)
        displayedScore.setTarget(goal, 0);
    displayedScore.tick(tickTime, tickDt);
    if (const PlayerObject* ship = player->getShip())
        tickOverheatBeep(ship->getHeat());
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
    addPanels(items, *player, *controller);
    const int gameType = presentingRole()->gameType;
    if (gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET || gameType == NetRole::GAME_PLAYBACK)
        addScoreboard(items);
    addTouchButtons(items, *player);
    if (player->bPointerControl && playerSettings().touchControlMethod == 0 && inputMode() == OxaInput::INPUT_TOUCH)
        items.push_back(skinItem(u"crosshair", 0, crosshairPosition));
    if (OXA_CORE->debugLevel & DEBUG_COUNTERS)
        addDebugCounters(items, *controller);
    if (!presentingRole()->bHeadless)
        addMessageLines(items, *controller);
    return items;
}

void ContextHUD::addPanels(std::vector<Item>& items, const PlayerInfo& player, const GameController& controller) const
{
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    const float side = float(hudSide);
    const Vec3 upper{w2 * side, h2, 0};
    items.push_back(skinItem(u"hud", 0, upper, {-side, 1, 1}));
    const PlayerObject* ship = player.getShip();
    if (ship) {
        const float heat = 1 - ship->getHeat();
        for (int layer = 0; layer < HEAT_LAYERS; ++layer) {
            Item bar = skinItem(u"hudHeat", layer, {(w2 - 168) * side, h2 - 16, 0}, {-side, 1, 1});
            bar.kind = Item::BAR;
            bar.progress = heatLayerFill(layer, heat);
            bar.colour = ship->isOverheated() ? OVERHEATED_GREY : WHITE;
            items.push_back(bar);
        }
    }
    const int32_t shown = std::min(int32_t(displayedScore.value), player.score);
    items.push_back(textItem(thousands(shown), {upper.x - 92 * side, h2 - 16, 0}, FONT_MEDIUM, WHITE,
                             hudSide == -1 ? ALIGN_RIGHT_MIDDLE : ALIGN_LEFT_MIDDLE));
    const Stats& wave = controller.waveStats;
    if (!presentingRole()->bHeadless && controller.showsWaveProgress()) {
        const Vec3 at{0, h2 - 15, 0};
        items.push_back(skinItem(u"progressBoss", 0, at));
        Item fill = skinItem(u"progressBoss", 1, at);
        fill.kind = Item::BAR;
        fill.progress = wave.totalEnemyHealth > 0 ? std::clamp(float(wave.damageDealt) / float(wave.totalEnemyHealth), 0.0f, 1.0f) : 0.0f;
        items.push_back(fill);
        if (fill.progress > 0)
            items.push_back(textItem(formatString(u"%.2lf%%", double(fill.progress) * 100), at, FONT_SMALL, WHITE,
                                     ALIGN_CENTRE));
    }
    const Vec3 lower{(w2 + 66) * side, -h2, 0};
    items.push_back(skinItem(u"hud", hudSide == -1 ? 1 : 2, lower));
    const float o = hudSide == -1 ? 92.0f : -204.0f;
    const int32_t power = ship && ship->getWeapon() ? ship->getWeapon()->getPowerLevel() : 0;
    const std::array<int32_t, 4> counters{player.lives, player.missiles, power, player.food};
    for (size_t i = 0; i < counters.size(); ++i) {
        items.push_back(textItem(formatString(u"%d", counters[i]), {lower.x + o + 40 * float(i), lower.y + 14, 0},
                                 FONT_SMALL, COUNTER_COLOUR, ALIGN_LEFT_MIDDLE));
    }
}

void ContextHUD::addScoreboard(std::vector<Item>& items) const
{
    const auto* root = static_cast<const MyRootObject*>(THEROLE->root);
    const std::vector<PlayerInfo*> players = root->listPlayers();
    const float m = OXA->language->isRightToLeft() ? -1.0f : 1.0f;
    const float w2 = screenWidth() / 2;
    const float h2 = screenHeight() / 2;
    items.push_back(
        skinItem(u"gui-game-scoreboard", 0, {(w2 - 210) * m, h2 - ROW_HEIGHT * float(players.size() + 1), 0}, {m, 1, 1}));
    const Vec3 origin{(w2 - 1) * m, h2 - 2, 0};
    const int lineStart = m > 0 ? ALIGN_LEFT_MIDDLE : ALIGN_RIGHT_MIDDLE;
    const int lineEnd = m > 0 ? ALIGN_RIGHT_MIDDLE : ALIGN_LEFT_MIDDLE;
    constexpr std::array<TextId, 3> HEADERS{TextId::SCORE, TextId::LIVES, TextId::PING};
    items.push_back(textItem(OXA->language->getText(HEADERS[size_t(scoreboardColumn)]),
                             {origin.x - 200 * m, origin.y, 0}, FONT_SMALL, WHITE, lineStart));
    float y = origin.y;
    for (const PlayerInfo* player : players) {
        y -= ROW_HEIGHT;
        items.push_back(textItem(fitName(player->playerName), {origin.x - 200 * m, y, 0}, FONT_SMALL,
                                 PlayerInfo::playerID2color(player->playerID), lineStart));
        std::u16string value;
        if (scoreboardColumn == 0)
            value = thousands(player->score);
        else if (scoreboardColumn == 1)
            value = formatString(u"%d", player->lives);
        else
            value = formatString(u"%dms", int32_t(player->ping * 1000));
        items.push_back(textItem(value, {origin.x, y, 0}, FONT_SMALL, WHITE, lineEnd));
    }
}

void ContextHUD::addTouchButtons(std::vector<Item>& items, const PlayerInfo& player) const
{
    if (inputMode() != OxaInput::INPUT_TOUCH)
        return;
    items.push_back(skinItem(u"hud-touchscreen", 1, buttons.pause));
    if (player.missiles > 0)
        items.push_back(skinItem(u"hud-touchscreen", 3, buttons.missile));
    const int32_t firing = playerSettings().touchFiringMode;
    if (firing == 1 || firing == 2)
        items.push_back(skinItem(u"hud-touchscreen", 4, buttons.fire));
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

// The four message lines of the controller, over everything else.
void ContextHUD::addMessageLines(std::vector<Item>& items, const GameController& controller) const
{
    const float h2 = screenHeight() / 2;
    const struct {
        Vec3 at;
        Font font;
        int flags;
    } lines[] = {{{0, 105, 0}, FONT_MEDIUM, ALIGN_CENTRE},
                 {{0, 50, 0}, FONT_LARGE, ALIGN_CENTRE},
                 {{0, 10, 0}, FONT_MEDIUM, ALIGN_CENTRE},
                 {{0, -h2, 0}, FONT_SMALL, ALIGN_STANDING}};
    for (size_t i = 0; i < controller.messageLines.size(); ++i) {
        const GameController::MessageLine& message = controller.messageLines[i];
        if (message.seconds > 0 && !message.text.empty())
            items.push_back(textItem(message.text, lines[i].at, lines[i].font, WHITE, lines[i].flags));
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
    if (item.kind == Item::TEXT) {
        if (FontQuad* font = fontOf(item.font))
            font->drawText(item.position.x, item.position.y, item.position.z, item.colour, item.flags, item.name);
        return;
    }
    auto* skin = dynamic_cast<Quad*>(findSkin(item.name, item.frame));
    if (!skin)
        return;
    Renderable sprite;
    sprite.bSkipVisibility = true;
    sprite.color = item.colour;
    if (item.kind == Item::BAR) {
        auto* cut = new Quad;
        cut->pTexture = skin->pTexture;
        const Rect& whole = skin->region;
        cut->setRegion(whole.left, whole.top, whole.bottom,
                       whole.left + int(std::lround(float(whole.width()) * item.progress)));
        cut->setAlignment(LEFT_MIDDLE);
        sprite.bOwnsSkin = true;
        sprite.setPlacement(cut, &item.position, nullptr, &item.scale, nullptr);
    } else {
        sprite.setPlacement(skin, &item.position, nullptr, &item.scale, nullptr);
    }
    sprite.render();
}
