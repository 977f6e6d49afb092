#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/PlayerInput.h"

#include <array>
#include <cstdint>
#include <string>

class GameController;
class PlayerObject;
class SavegamePacket;

// The replicated record of one player of a game: who controls it, its name
// and number, its counters (score, lives, food, missiles, extra-life
// progress), its ship, and the input that its owner sends to the host once
// per network tick. It exists once per player on every peer; host-only
// decisions travel to the clients as calls.
class PlayerInfo : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The owner of a player that belongs to no peer yet: a resumed game's
    // player before the first peer takes it.
    static constexpr uint32_t PLACEHOLDER_OWNER = 0xFEFDFCFB;
    // Player numbers, which pick the ship's colour.
    static constexpr int32_t MAX_PLAYER_IDS = 4;
    static constexpr int32_t START_LIVES = 5;
    static constexpr int32_t FOOD_PER_MISSILE = 50;
    // Longest name on the wire, in UTF-8 bytes, and chat line, in UTF-16
    // units: the chat entry takes 25 characters, which may need more than 40
    // bytes.
    static constexpr int MAX_NAME_BYTES = 256;
    static constexpr int MAX_CHAT = 40;
    // Host: a player's chat lines go to every peer up to this many at once
    // and one more per interval after; the host drops the others.
    static constexpr double CHAT_BURST = 5;
    static constexpr double CHAT_INTERVAL = 1.0;
    // A kill chain closes this long after its last kill.
    static constexpr double KILL_CHAIN_SECONDS = 1.0;
    // The host's input target goes to every peer on every this many
    // network ticks.
    static constexpr int32_t REPLICATED_TARGET_TICKS = 10;

    enum Bonus : int32_t {
        BONUS_PECKING_ORDER = 0,
        BONUS_EXTRA_LIFE = 1,
        BONUS_EXTRA_MISSILE = 2,
        BONUS_MAX_POWER = 3,
        BONUS_WEAPON_SWITCH = 4,
        BONUS_FIREPOWER = 5,
        BONUS_MULTI_KILL = 6,
        BONUS_CHARITY = 7,
        BONUS_SUPER_SIZE = 8,
        BONUS_CLEAN_SWEEP = 9,
        BONUS_EARLY_BIRD = 10,
        BONUS_CAREER_MEDALS = 11,
        BONUS_KEY_COLLECTED = 12,
        BONUS_SATELLITE = 13,
        BONUS_COUNT = 14,
    };
    // The satellite types a satellite bonus may name.
    static constexpr int32_t SATELLITE_TYPES = 4;

    PlayerInfo();
    // The ship goes with its player.
    ~PlayerInfo() override;

    void tick(double time, double dt) override;
    // Each frame of the owner's own peer, whether or not it played a frame
    // of the game: the input goes to the host once per network tick.
    void sampleOwnerInput(double dt);
    void netSerializeContents(Packet& packet) override;
    // The savegame's part of the player; a partial one (the start of a star
    // system) keeps only the missiles and the ship.
    virtual void serializeGameState(bool partial, SavegamePacket& packet);

    virtual void local_construct(uint32_t owner, int32_t id, ByteText<MAX_NAME_BYTES> name);
    void local_assignPeer(uint32_t owner, ByteText<MAX_NAME_BYTES> name);
    void server_setInput(Half targetX, Half targetY, Unsent targetZ, Half positionX, Half positionY, Unsent positionZ,
                         bool bFire, bool bSatelliteFire, bool bMissile, int32_t key, int32_t character);
    void local_sendChatMessage(UnitText<MAX_CHAT> text);
    void local_setReplicatedTarget(Half x, Half y, Unsent z);
    void local_setPing(Half seconds);
    void local_setLives(int32_t count);
    void local_setExtraLife(int32_t nextScore, int32_t step);
    void local_addScore(int32_t points);
    void local_giveBonus(int32_t type, int32_t value);
    void local_setFood(int32_t count);
    void local_setMissiles(int32_t count);

    bool isValidConstruct(uint32_t, int32_t id, const std::u16string&) const { return isValidPlayerID(id); }
    // Lives end at 0: the last one lost leaves the player out of lives.
    bool isLivesCount(int32_t count) const { return count >= 0; }
    // A satellite bonus names one of the satellite types.
    bool isKnownBonus(int32_t type, int32_t value) const
    {
        return type >= 0 && type < BONUS_COUNT && (type != BONUS_SATELLITE || (value >= 0 && value < SATELLITE_TYPES));
    }
    OXA_RPC(PlayerInfo, local_construct, RPC::EVERY_PEER, &PlayerInfo::isValidConstruct)
    OXA_RPC(PlayerInfo, local_assignPeer, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, server_setInput, RPC::CLIENT_REQUEST)
    OXA_RPC(PlayerInfo, local_sendChatMessage, RPC::CLIENT_REQUEST)
    OXA_RPC(PlayerInfo, local_setReplicatedTarget, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, local_setPing, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, local_setLives, RPC::EVERY_PEER, &PlayerInfo::isLivesCount)
    OXA_RPC(PlayerInfo, local_setExtraLife, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, local_addScore, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, local_giveBonus, RPC::EVERY_PEER, &PlayerInfo::isKnownBonus)
    OXA_RPC(PlayerInfo, local_setFood, RPC::EVERY_PEER)
    OXA_RPC(PlayerInfo, local_setMissiles, RPC::EVERY_PEER)

    // Every peer, from the enemy's death: counts the kill into the chain.
    void registerKill();

    static uint32_t playerID2color(int32_t playerID);
    bool isPlaceholder() const { return ownerHostUID == PLACEHOLDER_OWNER; }
    // This peer controls the player.
    bool isOwnedHere() const;
    PlayerObject* getShip() const;
    // The points that a bonus adds.
    static int32_t bonusPoints(int32_t type, int32_t value, int32_t starSystem);
    static bool isValidPlayerID(int32_t id) { return id >= 0 && id < MAX_PLAYER_IDS; }
    // Screen units into play-field units, for the current role's game.
    static float viewScale();

    // The host id of the peer that controls the player.
    uint32_t ownerHostUID = 0;
    OxaBaseRef ship{this};
    std::u16string playerName;
    int32_t playerID = 0;
    int32_t score = 0;
    int32_t lives = START_LIVES;
    int32_t food = 0;
    int32_t missiles = 0;
    int32_t nextExtraLifeScore = 0;
    int32_t extraLifeStep = 0;
    // Round trip of the owner's connection in seconds, as the host sees it.
    float ping = 0;
    // Freezes score and lives for the rest of the game.
    bool bOutOfLives = false;

    // Host: forget the input's edges at the next tick.
    bool bDropInputEdges = false;
    // Host: the owner's last input message.
    Vec3 inputTarget;
    Vec3 inputPosition;
    bool bPointerStill = false;
    std::array<ButtonEdges, BUTTON_COUNT> buttons{};
    int32_t inputKey = 0;
    int32_t inputChar = 0;
    // Owner: where the host applies the input now, and its last change.
    Vec3 hostSeenPosition;
    Vec3 hostSeenDelta;
    float hostSeenSpeedX = 0;
    float hostSeenSpeedY = 0;
    // The host's last input target, on every peer.
    Vec3 replicatedTarget;
    bool bPointerControl = true;
    int32_t touchOffset = 0;
    // Host: the engine frame of the last input message.
    int32_t lastInputFrame = 0;
    std::array<bool, BUTTON_COUNT> previousHeld{};
    // Owner: the steered positions sent, oldest first.
    OxaBase inputHistory;
    Vec3 sampledTarget;
    Vec3 steeredPosition;
    Vec3 keyVelocity;
    std::array<bool, BUTTON_COUNT> sampledButtons{};
    int32_t sampledKey = 0;
    int32_t sampledChar = 0;
    float maxKeySpeed = 512.0f;

    double lastKillTime = 0;
    int32_t killChain = 0;
    // The damage of this player's shots since the head-up display last
    // took it.
    int32_t damageDealt = 0;
    // Host: the chat lines the player may still send now, as of chatTime
    // (the role's network time).
    double chatAllowance = CHAT_BURST;
    double chatTime = 0;

private:
    void createShip();
    // Saving stores the lives in the host's profile; loading keeps them
    // within what it stored.
    void matchLivesRecord(bool bSaving);
    bool hasSavableCounters() const;
    void tickHost();
    void tickKillChain();
    void tickInputEdges();
    // The owner's input, sampled each frame and sent each network tick.
    void tickOwner(double dt);
    void sampleControls(const InputDevices& devices, double dt);
    void samplePointer(const InputDevices& devices, const Vec3& stick, double dt);
    void sampleTouch(const InputDevices& devices);
    void steerTowardsPointer(bool bTouch, double dt);
    static bool currentRoleTicked();
    void sendInput();
    void updateHostSeenPosition(double dt);
    // The owner's screen: the bonus's pop-up and its sound.
    void showBonus(int32_t type, int32_t value, int32_t points);
    // The owner's screen: the points rising from the ship, when the career
    // has the points indicator switched on.
    void showPoints(int32_t points);
};
