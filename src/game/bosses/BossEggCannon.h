#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/enemies/EnemyGroupDamageStage.h"

#include <cstdint>

class EggCannonBody;

// The giant egg cannon at the right edge of the field. Its object carries
// the hit circles and the muzzle plate; its great body is drawn apart from
// it, beneath the fight, and follows it. It reacts to every hit and dies in
// a blast along the whole right edge that clears every enemy shot. Each
// meeting with it is a subclass that gives it its flight and its fight.
class BossEggCannon : public EnemyGroupDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t DAMAGE_STAGES = 5;
    static constexpr int32_t POINTS = 50000;

    BossEggCannon();
    ~BossEggCannon() override;

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(BossEggCannon, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossEggCannon, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossEggCannon, local_onDeath, RPC::EVERY_PEER)

    EggCannonBody* getBody() const;

    OxaBaseRef body{this};

protected:
    // Where the cannon waits before it glides in, in half widths of the field.
    static constexpr float OUTSIDE = 1.5f;
    // The point at the right edge where the cannon comes to rest.
    static float restingX();

private:
    void placeBody();
    void showDeath();
};

// The cannon's first visit: it glides in, taunts the players for a moment
// and glides out again. It has no health, so nothing the players fire can
// hurt it, and it leaves without a death.
class BossEggCannonA : public BossEggCannon {
public:
    OXA_DECLARE_CLASS()

    void local_construct() override;
    OXA_RPC(BossEggCannonA, local_construct, RPC::EVERY_PEER)
};
