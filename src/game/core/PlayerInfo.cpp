/*
 * Keeps one player's counters and identity and turns game events into changes of them. Events
 * arrive as calls whose handlers often raise further calls: points can cross the extra-life mark,
 * which moves the mark, gives a bonus and adds a life, and the bonus brings points of its own. The
 * host's tick closes kill chains, sends out ping and target, and last clears the input's edges.
 * Network and savegame code pass the same counters through one routine for both reading and
 * writing, so the order of fields there is the format. Score and lives stop changing once the
 * player is out of lives.
 */
#include "game/core/PlayerInfo.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/TextId.h"
#include "engine/base/TimeKeeper.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/core/ContextHUD.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerObject.h"
#include "game/core/GameClient.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FloatingText.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <array>
#include <limits>

OXA_REGISTER_CLASS_ID(PlayerInfo, 0x42D74159, OxaBase);
// The calls declared with OXA_RPC in the header are each registered here, so a new one needs a
// line in both places.
OXA_REGISTER_RPC(PlayerInfo, local_construct, 0xF61B8701);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_assignPeer);
OXA_REGISTER_NAMED_RPC(PlayerInfo, server_setInput);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_sendChatMessage);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setReplicatedTarget);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setPing);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setLives);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setExtraLife);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_addScore);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_giveBonus);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setFood);
OXA_REGISTER_NAMED_RPC(PlayerInfo, local_setMissiles);

namespace {

constexpr std::array<uint32_t, PlayerInfo::MAX_PLAYER_IDS> PLAYER_COLOURS{0xFFFF00FF, 0xFF80FF00, 0xFFFF8000,
                                                                          0xFF0080FF};
// Thousands of points between extra lives, by difficulty.
constexpr std::array<int32_t, 3> EXTRA_LIFE_THOUSANDS{1000, 3000, 10000};
// The machine gun, at the lowest power.
constexpr int32_t FIRST_WEAPON = 7;
// Ping goes to every peer on every this many network ticks.
constexpr int32_t PING_TICKS = 20;
// Chains of more kills than this give the multi-kill bonus.
constexpr int32_t MULTI_KILL_MINIMUM = 3;
constexpr double EARLY_BIRD_SECONDS = 5.0;

// The cast is unchecked and THEROLE must not be null; isOwnedHere tests it first for that reason.
NetRole& currentRole()
{
    return *static_cast<NetRole*>(THEROLE);
}

double gameTime()
{
    return OXA->timeKeeper->getTime();
}

// The panel's colour of each bonus, by type.
constexpr std::array<uint32_t, PlayerInfo::BONUS_COUNT> BONUS_COLOURS{
    0x800080FF, 0x80FF0000, 0x80FF0000, 0x80FFFFFF, 0x80FF8000, 0x80FF8000, 0x80FF00FF,
    0x80808080, 0x80FFFF00, 0x8000FF00, 0x8000FFFF, 0xCC0000FF, 0xFFFFD000, 0xCCFF8000};
// How many consecutive texts from WEAPONNAME0 bonusValueText may pick; a larger value would run
// into unrelated texts.
constexpr int32_t WEAPON_NAMES = 10;
constexpr int32_t SATELLITE_NAMES = 4;
// The points rise in green from the ship for three quarters of a second.
constexpr uint32_t POINTS_COLOUR = 0xFF00FF00;
constexpr float POINTS_RISE = 64.0f;
constexpr double POINTS_SECONDS = 0.75;
// The fonts' key icon, before a count of medals or keys.
constexpr char16_t KEY_ICON = u'\u000C';

// What the panel shows at its other end beside the points.
std::u16string bonusValueText(int32_t type, int32_t value)
{
    // An empty result makes showBonus fall back to the points. isKnownBonus checks the value of a
    // satellite bonus only, so a weapon number is checked here before it is added to the text id.
    switch (type) {
        case PlayerInfo::BONUS_WEAPON_SWITCH:
            return value >= 0 && value < WEAPON_NAMES
                       ? std::u16string(OXA->language->getText(TextId(int32_t(TextId::WEAPONNAME0) + value)))
                       : std::u16string();
        case PlayerInfo::BONUS_CAREER_MEDALS:
        case PlayerInfo::BONUS_KEY_COLLECTED:
            return u"(" + std::u16string(1, KEY_ICON) + formatString(u"%d)", value);
        case PlayerInfo::BONUS_SATELLITE:
            return value >= 0 && value < SATELLITE_NAMES
                       ? std::u16string(OXA->language->getText(TextId(int32_t(TextId::SATELLITENAME0) + value)))
                       : std::u16string();
        default:
            return {};
    }
}

const char16_t* bonusSound(int32_t type)
{
    switch (type) {
        case PlayerInfo::BONUS_EXTRA_LIFE:
            return u"extraLife";
        case PlayerInfo::BONUS_EXTRA_MISSILE:
            return u"extraMissile";
        default:
            return u"bonusBeep";
    }
}

// A peer's text in the console and the log file keeps to its one line and
// leaves the terminal alone: no control character of its own goes with it
// (the console's font has no icon glyphs either).
std::u16string loggedText(std::u16string text)
{
    // Line breaks count as control characters too, so "a", a newline and "b" become "ab". The text
    // is taken by value, and the caller's copy keeps its characters.
    std::erase_if(text, [](char16_t unit) { return unit < u' ' || (unit >= u'\u007F' && unit <= u'\u009F'); });
    return text;
}

}  // namespace

PlayerInfo::PlayerInfo()
{
    // The cast gives null when the role is not a GameClient, and the player then starts with
    // pointer control. A second local player starts without it, as the pointer is sampled for the
    // first local player alone.
    const auto* client = dynamic_cast<const GameClient*>(THEROLE);
    bPointerControl = !(client && client->bSecondLocalPlayer);
}

PlayerInfo::~PlayerInfo()
{
    if (OxaBase* own = ship.target)
        own->destroy();
}

uint32_t PlayerInfo::playerID2color(int32_t playerID)
{
    // The unsigned comparison catches negative numbers as well: -1 becomes 4294967295, which is
    // not below 4.
    if (uint32_t(playerID) >= uint32_t(MAX_PLAYER_IDS))
        assertionFailed(u"Assertion failed.", "playerID < 4", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    return PLAYER_COLOURS[size_t(playerID)];
}

bool PlayerInfo::isOwnedHere() const
{
    // Ownership is compared afresh on each call, so it follows ownerHostUID as soon as
    // local_assignPeer changes it. A server role owns no player.
    return THEROLE && !THEROLE->isServer() && uint32_t(currentRole().hostUID) == ownerHostUID;
}

PlayerObject* PlayerInfo::getShip() const
{
    // Null until createShip or a received packet has set the ship, so callers test the result.
    return static_cast<PlayerObject*>(ship.target);
}

float PlayerInfo::viewScale()
{
    const GameController* controller = GameController::current();
    return controller ? controller->viewScale() : 1.0f;
}

void PlayerInfo::local_construct(uint32_t owner, int32_t id, ByteText<MAX_NAME_BYTES> name)
{
    const GameController* controller = GameController::current();
    if (controller->difficulty > GameController::MAX_DIFFICULTY)
        assertionFailed(u"Assertion failed.", "GC->difficulty <= 2", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    // At difficulty 1 this is 3000 * 1000, so extra lives come at 3,000,000 points, 6,000,000 and
    // so on. The assertion above keeps the index inside the table.
    extraLifeStep = EXTRA_LIFE_THOUSANDS[size_t(controller->difficulty)] * 1000;
    nextExtraLifeScore = extraLifeStep;
    ownerHostUID = owner;
    playerID = id;
    playerName = std::move(name);
    // Comes last because the ship is constructed with this player, whose owner, number and name
    // should be filled in by then.
    createShip();
}

void PlayerInfo::createShip()
{
    GameController* controller = GameController::current();
    auto* newShip = new PlayerObject;
    GameController::registerNew(newShip);
    newShip->rpc_local_construct(this);
    newShip->rpc_local_netPostReplicate();
    newShip->rpc_local_netPostInitialState();
    controller->ships->rpc_local_addChild(newShip);
    // From here getShip finds the ship; it has already been registered, constructed and added to
    // the controller's ships.
    ship.set(newShip);
    newShip->rpc_local_installWeapon(FIRST_WEAPON, 0);
}

void PlayerInfo::local_assignPeer(uint32_t owner, ByteText<MAX_NAME_BYTES> name)
{
    // Only the owner and the name change: the new peer takes over the score, lives and ship as
    // they stand.
    ownerHostUID = owner;
    playerName = std::move(name);
}

void PlayerInfo::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    if (THEROLE->isServer())
        tickHost();
}

void PlayerInfo::sampleOwnerInput(double dt)
{
    if (isOwnedHere())
        tickOwner(dt);
}

void PlayerInfo::tickHost()
{
    // Unlike registerKill, this needs no look at bSkip, since tick calls it on the server only.
    ServerOnlyGuard guard;
    tickKillChain();
    NetRole& role = currentRole();
    // Without bTicked, several frames falling within one network tick would see the same tickCount
    // and send the ping again. A placeholder has no peer to measure, and a peer that is not found
    // is passed over.
    if (role.bTicked && role.tickCount % PING_TICKS == 0 && !isPlaceholder()) {
        if (const Node* node = role.findNodeByUID(int32_t(ownerHostUID)))
            rpc_local_setPing(float(node->ping));
    }
    if (role.bTicked && role.tickCount % REPLICATED_TARGET_TICKS == 0)
        rpc_local_setReplicatedTarget(inputTarget.x, inputTarget.y, Unsent(inputTarget.z));
    // Clears presses and releases unless their message arrived in this very frame; inputTarget is
    // left alone.
    tickInputEdges();
}

void PlayerInfo::tickKillChain()
{
    // Each kill restarts the wait, so a chain may last far longer than one second in all. After it
    // closes, the code below runs on each tick with a chain of 0, which gives no bonus and leaves
    // the record as it is.
    if (gameTime() <= lastKillTime + KILL_CHAIN_SECONDS)
        return;
    Stats& wave = GameController::current()->waveStats;
    // Once a missile has been used in the wave, a chain is dropped without bonus or record.
    // Otherwise 4 kills give 4 * 100 = 400 points, while 3 give none but may still raise
    // largestMultikill.
    if (wave.missilesUsed == 0) {
        if (killChain > MULTI_KILL_MINIMUM)
            rpc_local_giveBonus(BONUS_MULTI_KILL, killChain);
        wave.largestMultikill = std::max(wave.largestMultikill, killChain);
    }
    killChain = 0;
}

void PlayerInfo::registerKill()
{
    // The time and the chain are updated before the guard, so they change on peers that skip the
    // bonus too.
    lastKillTime = gameTime();
    ++killChain;
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const Stats& wave = GameController::current()->waveStats;
    // This relies on the wave's count of kills going up only after this call; counted earlier, the
    // first kill would not be seen as the first. The bonus takes its points from the planet, so
    // its value is 0.
    if (wave.enemiesKilled == 0 && wave.time < EARLY_BIRD_SECONDS)
        rpc_local_giveBonus(BONUS_EARLY_BIRD, 0);
}

void PlayerInfo::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doDWORD(ownerHostUID);
    auto* own = getShip();
    // The ship goes through a local variable, so a received one replaces the current ship only
    // after the checks below have passed.
    packet.doObject(own);
    packet.doUString(playerName, -1);
    packet.doInt(playerID);
    packet.doBool(bOutOfLives);
    for (int32_t* counter : {&score, &lives, &food, &missiles, &nextExtraLifeScore, &extraLifeStep})
        packet.doInt(*counter);
    // The checks that follow concern received values only. By then the counters have already been
    // overwritten, and a failure holds back just the ship.
    if (packet.bWriting)
        return;
    // As the calls that set them: a count of lives below 0 would overflow
    // at the ship's next death.
    if (!isWithinLimit(playerName, MAX_NAME_BYTES, TextMeasure::BYTES) || !isValidPlayerID(playerID) || !isLivesCount(lives))
        packet.fail();
    else
        ship.set(own);
}

void PlayerInfo::serializeGameState(bool partial, SavegamePacket& packet)
{
    packet.doObjectID(this);
    if (!partial) {
        // Missiles are absent from this list because a partial savegame holds them too; they
        // follow below for both kinds.
        for (int32_t* counter : {&score, &lives, &food, &nextExtraLifeScore, &extraLifeStep})
            packet.doInt(*counter);
        // Has to follow the reading of lives, which loading then lowers to the recorded count.
        matchLivesRecord(packet.bWriting);
    }
    packet.doInt(missiles);
    if (!packet.bWriting && !hasSavableCounters()) {
        oxaLog(u"PlayerInfo::serializeGameState",
               u"Refused a saved player with score %d, lives %d, food %d, missiles %d, next extra life %d, step %d.",
               score, lives, food, missiles, nextExtraLifeScore, extraLifeStep);
        packet.fail();
    }
    // The ship's data has no marker of its own here, so a player must have a ship on loading if it
    // had one on saving.
    if (PlayerObject* own = getShip())
        own->serializeGameState(partial, packet);
}

// What play can leave behind: food turns into a missile before it reaches
// a missile's worth, and the next extra life lies ahead by a positive step.
bool PlayerInfo::hasSavableCounters() const
{
    return score >= 0 && lives >= 0 && food >= 0 && food < FOOD_PER_MISSILE && missiles >= 0 && extraLifeStep > 0 &&
           nextExtraLifeScore > 0;
}

// A line with nothing left to show once made drawable is an empty line,
// which goes out all the same and counts against the allowance.
void PlayerInfo::local_sendChatMessage(UnitText<MAX_CHAT> text)
{
    const double now = currentRole().networkTime;
    // The allowance refills with the time passed, up to 5. After five lines at once it is 0; half
    // a second later it is 0.5 and a line is still dropped, but the half is kept, so a line after
    // another half second goes out.
    chatAllowance = std::min(CHAT_BURST, chatAllowance + (now - chatTime) / CHAT_INTERVAL);
    chatTime = now;
    if (chatAllowance < 1) {
        oxaLog(u"PlayerInfo::local_sendChatMessage", u"Dropped a chat line of %s: too many lines at once.",
               playerName);
        return;
    }
    chatAllowance -= 1;
    // The line goes out as it was typed: each peer makes it drawable where
    // it shows it.
    currentRole().consoleLine(u"PlayerInfo::local_sendChatMessage",
                              formatString(u"Chat message: %s", loggedText(text)));
    auto* root = static_cast<MyRootObject*>(THEROLE->root);
    root->rpc_local_addSystemMessage(formatString(u"%s: %s", playerName, text), true);
    if (PlayerObject* own = getShip())
        own->rpc_local_showSpeech(0, text, 0.0f);
}

void PlayerInfo::local_setReplicatedTarget(Half x, Half y, Unsent z)
{
    replicatedTarget = {x, y, z};
}

void PlayerInfo::local_setPing(Half seconds)
{
    ping = seconds;
}

// A life lost after the last save is lost for the savegame too: quitting
// does not give it back.
void PlayerInfo::matchLivesRecord(bool bSaving)
{
    ProfileData* profile = GameController::hostProfile();
    if (!profile)
        return;
    // If the game was saved with 3 lives and one was lost afterwards, the record says 2, and
    // loading gives min(3, 2) = 2.
    if (bSaving)
        profile->livesRecord = lives;
    else
        lives = std::min(lives, profile->livesRecord);
}

void PlayerInfo::local_setLives(int32_t count)
{
    // Reaching 0 is final: a later call with a higher count changes nothing.
    if (bOutOfLives)
        return;
    lives = count;
    // The record is kept up to date only by the server of a local game, at each change of lives
    // and not just on saving.
    if (THEROLE->isServer() && currentRole().gameType == NetRole::GAME_LOCAL)
        matchLivesRecord(true);
    if (lives < 1)
        bOutOfLives = true;
}

void PlayerInfo::local_setExtraLife(int32_t nextScore, int32_t step)
{
    nextExtraLifeScore = nextScore;
    extraLifeStep = step;
}

// A step of 0 (a placeholder that was never constructed) gives no lives.
void PlayerInfo::local_addScore(int32_t points)
{
    if (bOutOfLives)
        return;
    // The sum stops at the end of the integer range instead of wrapping to a negative score.
    score = saturatingSum(score, points);
    int32_t& waveScore = GameController::current()->waveStats.score;
    waveScore = saturatingSum(waveScore, points);
    showPoints(points);
    // A score at the top of the range gives no more lives once the next
    // extra life is out of reach there too.
    constexpr int32_t topScore = std::numeric_limits<int32_t>::max();
    while (extraLifeStep > 0 && score >= nextExtraLifeScore && nextExtraLifeScore < topScore) {
        // The mark must move before the bonus is given: the bonus adds 50,000 points through
        // local_addScore, which runs this same loop, and an unmoved mark would grant the same life
        // again without end. With a step of 1,000,000, a score of 1,010,000 moves the mark to
        // 2,000,000 and the loop stops; a large gain may pass several marks.
        rpc_local_setExtraLife(saturatingSum(nextExtraLifeScore, extraLifeStep), extraLifeStep);
        rpc_local_giveBonus(BONUS_EXTRA_LIFE, 0);
        rpc_local_setLives(saturatingSum(lives, 1));
    }
}

int32_t PlayerInfo::bonusPoints(int32_t type, int32_t value, int32_t starSystem)
{
    // Weapon and star system numbers count from 0, hence the + 1: weapon 0 gives 1000 points and
    // star system 2 gives 3000 for an early bird. Firepower 5 gives (5 + 10) * 100 = 1500. Types
    // without a case add nothing.
    switch (type) {
        case BONUS_PECKING_ORDER:
            return value * 500;
        case BONUS_EXTRA_LIFE:
            return 50000;
        case BONUS_MAX_POWER:
            return 100000;
        case BONUS_WEAPON_SWITCH:
            return (value + 1) * 1000;
        case BONUS_FIREPOWER:
            return (value + 10) * 100;
        case BONUS_MULTI_KILL:
            return value * 100;
        case BONUS_CLEAN_SWEEP:
            return value * 150;
        case BONUS_EARLY_BIRD:
            return (starSystem + 1) * 1000;
        default:
            return 0;
    }
}

void PlayerInfo::local_giveBonus(int32_t type, int32_t value)
{
    // showBonus uses the type as an index into BONUS_COLOURS and as an offset to the title texts,
    // so an unknown one must not get past here.
    if (!isKnownBonus(type, value))
        OXA_FATAL(u"Unknown bonus");
    const int32_t points = bonusPoints(type, value, GameController::current()->planet);
    const bool bAlways = type == BONUS_EXTRA_LIFE || type == BONUS_MAX_POWER;
    const bool bAdded = bAlways || points > 0;
    if (bAdded)
        rpc_local_addScore(points);
    // -1 means that there are no points to print, so a bonus such as the extra missile shows its
    // title alone.
    showBonus(type, value, bAdded ? points : -1);
}

// Only the player's own screen shows and hears its bonuses.
void PlayerInfo::showBonus(int32_t type, int32_t value, int32_t points)
{
    if (!isOwnedHere())
        return;
    // Played before the test for the display, so the sound does not depend on there being a HUD.
    playGameSound(bonusSound(type));
    GameController* controller = GameController::current();
    if (!controller || !controller->hud || !OXA->language)
        return;
    std::u16string valueText = bonusValueText(type, value);
    // A name or count takes precedence over the points: a switch to weapon 3 shows the weapon's
    // name, although 4000 points are added.
    if (valueText.empty() && points >= 0)
        valueText = formatThousands(points);
    // The titles are found by counting from BONUSNAME0, so their order must match the Bonus enum,
    // as must that of BONUS_COLOURS.
    const auto title = TextId(int32_t(TextId::BONUSNAME0) + type);
    controller->hud->addBonusPopup(BONUS_COLOURS[size_t(type)], std::u16string(OXA->language->getText(title)),
                                   std::move(valueText));
}

void PlayerInfo::showPoints(int32_t points)
{
    GameController* controller = GameController::current();
    const PlayerObject* own = getShip();
    if (points <= 0 || !weaponsPresented() || !controller || !own || !GLOBAL || !GLOBAL->fontSmall ||
        !controller->unlockables[GameController::UNLOCKABLE_POINTS_INDICATOR])
        return;
    // Size and rise are both multiplied by the view scale, so the text keeps its look on screen:
    // at a scale of 2 it rises 128 play-field units instead of 64.
    const float scale = viewScale();
    const Vec3& at = own->drawnPosition;
    auto* text = effects::spawnEffect<FloatingText>(controller->upperEffects, GLOBAL->fontSmall, at.x, at.y, at.z,
                                                    formatString(u"+%d", points), POINTS_COLOUR, 0.0f,
                                                    POINTS_RISE * scale, 0.0f, POINTS_SECONDS);
    if (text) {
        text->scale = {scale, scale, 1};
        text->updateVisuals();
    }
}

void PlayerInfo::local_setFood(int32_t count)
{
    // The count is the new total, not an amount to add. At 50 it is exchanged for one missile and
    // starts again from 0; any excess is lost, so 53 also ends as 0.
    food = count;
    if (food < FOOD_PER_MISSILE)
        return;
    rpc_local_setMissiles(saturatingSum(missiles, 1));
    rpc_local_giveBonus(BONUS_EXTRA_MISSILE, 0);
    food = 0;
}

void PlayerInfo::local_setMissiles(int32_t count)
{
    missiles = count;
}
