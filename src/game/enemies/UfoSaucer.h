#pragma once

#include "engine/media/Renderable.h"
#include "game/effects/PositionalSound.h"
#include "game/enemies/EnemyDamageStage.h"

#include <array>
#include <cstdint>

class Skin;
class Texture;

// A flying saucer with a pilot under a glass dome. It flies on its
// navigator, tilts and wobbles, hums, loses its dome at half health and,
// shot down, leaves a tumbling wreck. Only its piloted kinds are made.
class UfoSaucer : public EnemyDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr float RADIUS = 25.0f;
    // Radians of wobble, intact and with the dome broken, at 32 rad/s.
    static constexpr float WOBBLE_INTACT = 0.02f;
    static constexpr float WOBBLE_DAMAGED = 0.08f;
    static constexpr float WOBBLE_RATE = 32.0f;
    // The wreck's speed along the saucer's own up direction.
    static constexpr float WRECK_THROW = 100.0f;

    UfoSaucer();

    void tick(double time, double dt) override;
    void render() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;
    OXA_RPC(UfoSaucer, local_construct, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucer, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucer, local_onDeath, RPC::EVERY_PEER)

    // The rotation at a time of the game clock for a base angle and stage.
    static float wobbleAngle(float base, int32_t stage, double time);

    std::array<Skin*, 2> stageSkins{};
    const Texture* sheet = nullptr;
    PositionalSound engineSound;
    Renderable hullVisual;
    float animPhase = 0;

protected:
    void setStageSkins(const char16_t* intact, const char16_t* broken);
    // Where the pilot leaves a shot-down saucer.
    Vec3 domePoint();

private:
    void animateHull(double dt);
    void hum(const char16_t* sound, bool bRestart);
    void server_leaveWreck();
};

// The alien goes down with its saucer; its wave triggers its beam.
class UfoSaucerAlien : public UfoSaucer {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t ATTACK_WARNING = -1;
    static constexpr int32_t ATTACK_BEAM = 0;

    UfoSaucerAlien();

    void local_construct() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(UfoSaucerAlien, local_construct, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerAlien, local_attack, RPC::EVERY_PEER)

private:
    void showWarning(float x, float y, float z);
};

// The chick fires two bolts and bails out when its saucer is shot down.
class UfoSaucerChick : public UfoSaucer {
public:
    OXA_DECLARE_CLASS()

    UfoSaucerChick();

    void local_construct() override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(UfoSaucerChick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerChick, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerChick, local_attack, RPC::EVERY_PEER)
};

// A chick saucer that fires only when its wave calls it.
class UfoSaucerChickPassive : public UfoSaucerChick {
public:
    OXA_DECLARE_CLASS()

    UfoSaucerChickPassive() { attackIntervalMin = 0; }
};

// The gromlet lays eggs at the players and bails out when its saucer is
// shot down.
class UfoSaucerGromlet : public UfoSaucer {
public:
    OXA_DECLARE_CLASS()

    static constexpr float EGG_SPEED = 150.0f;
    // Eggs start up to this far to either side of the line to the player.
    static constexpr float EGG_SCATTER = 30.0f;

    UfoSaucerGromlet();

    void tick(double time, double dt) override;
    void render() override;
    void local_construct() override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(UfoSaucerGromlet, local_construct, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerGromlet, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerGromlet, local_attack, RPC::EVERY_PEER)

    Renderable pilotOverlay;

private:
    void server_layEgg(float x, float y, float z);
};
