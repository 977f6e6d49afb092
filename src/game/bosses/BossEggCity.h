#pragma once

#include "game/enemies/EnemyGroup.h"

#include <cstdint>

// The sixth star system's boss: a planet-sized city that drifts through a
// strip along the field's -x side and never touches the players itself. It
// attacks in a fixed rhythm: bursts of minion chicks diving from under it
// across the field, series of huge bolts at the players and, every fourth
// cycle, a fan of electric beams announced by red wedges. The minions are
// its children, drawn beneath it and gone with it.
class BossEggCity : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 200000;
    static constexpr int32_t POINTS = 150000;

    enum State : int32_t {
        // Does nothing: the way back into a state that repeats itself.
        STATE_REPEAT = 0,
        STATE_CHICKS = 1,
        STATE_WARN = 2,
        STATE_BEAMS = 3,
        STATE_BOLTS = 4,
    };
    enum AttackKind : int32_t {
        ATTACK_CHICKS = 0,
        ATTACK_WARNING = 1,
        ATTACK_BEAMS = 2,
        ATTACK_BOLT = 3,
    };
    static constexpr int32_t CHICK_VOLLEYS = 6;
    static constexpr int32_t CHICKS_PER_VOLLEY = 4;
    static constexpr int32_t BOLTS_PER_SERIES = 4;
    // Every this many chick bursts the beams come in place of the bolts.
    static constexpr int32_t BURSTS_PER_FAN = 4;
    static constexpr int32_t BEAMS = 8;
    static constexpr int32_t GIFTS = 5;

    BossEggCity();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossEggCity, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossEggCity, local_attack, RPC::EVERY_PEER)
    OXA_RPC(BossEggCity, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossEggCity, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(BossEggCity, local_onStateChange, RPC::EVERY_PEER)

    // The direction of beam i of the fan centred on the angle: eight spread
    // evenly over a quarter turn.
    static float beamAngle(int i, float centre);

    // Shots of the running burst; 0 between bursts.
    int32_t volleyCount = 0;
    int32_t cycleCount = 0;
    float sweepAngle = 0;
    Vec3 sweepOrigin;

private:
    // Host: the attack at the point, sent to every peer.
    void attackFrom(const Vec3& at, int32_t kind);
    // Every peer: the same state again after the pause.
    void repeatState(double pause);
    void afterChickVolley();
    void afterBolt();

    void launchChicks(const Vec3& at);
    void showWarning(const Vec3& at);
    void fireBeams(const Vec3& at);
    void fireBolt(const Vec3& at);
    void dropGifts();
    void showDeath();
};
