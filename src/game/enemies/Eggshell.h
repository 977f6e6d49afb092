#pragma once

#include "engine/base/Angles.h"
#include "engine/object/OxaBaseRef.h"
#include "game/enemies/SpinningDamageStage.h"

#include <cstdint>

// A big shell that rides its path, cracks frame by frame under fire and
// turns when shots strike it off-centre. It may hold an enemy, which hatches
// where the shell broke and joins the fight, and may let a floating coin go.
// The host decides the spin and the release.
class Eggshell : public SpinningDamageStage {
public:
    OXA_DECLARE_CLASS()

    // The turn rate that hits may reach, either way.
    static constexpr float MAX_SPIN = TWO_PI;
    static constexpr int32_t MAX_COIN_TYPE = 3;
    // How far a client's shell may stand turned from the host's (radians).
    static constexpr float ANGLE_DRIFT = 0.5f;

    Eggshell();
    // A held enemy that never hatched goes with the shell.
    ~Eggshell() override;

    void netSerializeContents(Packet& packet) override;
    // The host turns its shell at the exact spin; the clients at the spin
    // they receive, set back to the host's angle at every kick.
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void onDamageStageChanged() override;

    using SpinningDamageStage::local_construct;
    virtual void local_construct(Half newScale, int32_t newCoinType);
    void local_setHeldEnemy(Enemy* enemy);
    void local_setSpin(Half newAngle, Half newSpin);

    bool isValidConstruct(float, int32_t newCoinType) const;
    bool isHoldable(Enemy* enemy) const;
    OXA_RPC(Eggshell, local_construct, RPC::EVERY_PEER, &Eggshell::isValidConstruct)
    OXA_RPC(Eggshell, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Eggshell, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Eggshell, local_setHeldEnemy, RPC::EVERY_PEER, &Eggshell::isHoldable)
    OXA_RPC(Eggshell, local_setSpin, RPC::CLIENTS_ONLY)

    // The turn a hit at (x, y) by a shot flying at the angle gives a shell
    // at the position: the z part of the unit lever arm crossed with the
    // shot's heading.
    static float torqueOf(const Vec3& position, float x, float y, float shotAngle);
    // The crack of a stage sounds higher the earlier it comes: the pitch
    // offset of the stage among that many stages.
    static float crackPitchOffset(int32_t stage, int32_t stages);

    Enemy* getHeldEnemy() const;

    OxaBaseRef heldEnemy{this};
    int32_t coinType = 0;

private:
    void server_kick(OxaBase* bullet, float x, float y);
    void server_hatch();
    void server_releaseCoin();
    void showBreak();
};

// A shell that always carries one random coin.
class EggshellCoin : public Eggshell {
public:
    OXA_DECLARE_CLASS()

    EggshellCoin();
};
