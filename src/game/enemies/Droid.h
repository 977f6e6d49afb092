#pragma once

#include "game/enemies/EnemyDamageStage.h"

#include <array>
#include <cstdint>

class Skin;
class Texture;

// The mechanical enemy of the droid waves: a metal body whose head shows
// one of two damage stages, an engine flame drawn over it, and a bob of up
// to 6 units across its heading once a second. Only its variants are made.
class Droid : public EnemyDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr float BOB = 3.0f;

    Droid();

    void tick(double time, double dt) override;
    void render() override;
    void listPeerValues(PeerValues& values) const override;
    void local_construct() override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(Droid, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Droid, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Droid, local_onDeath, RPC::EVERY_PEER)

    // The sideways offset of the body at a bob phase: 0 down to -6 and back.
    static float bobOffset(float phase);

    std::array<Skin*, 2> headSkins{};
    int32_t baseHealth = 0;
    // Drawn over the body on the displaying peers only.
    Renderable engine;
    const Texture* engineSheet = nullptr;
    float enginePhase = 0;
    float bobPhase = 0;

protected:
    void setHeads(const char16_t* stage0, const char16_t* stage1);

private:
    void animateEngine(double dt);
    void showDebris();
    void showDeath();
};

// Never attacks.
class DroidA : public Droid {
public:
    OXA_DECLARE_CLASS()

    DroidA();
};

// Fires aimed energy bolts every 1.5 s once 3 s have passed.
class DroidB : public Droid {
public:
    OXA_DECLARE_CLASS()

    DroidB();
    void local_attack(Half x, Half y, Unsent z, int32_t attackKind) override;
    OXA_RPC(DroidB, local_attack, RPC::EVERY_PEER)

    static constexpr float BOLT_SPEED = 256.0f;

private:
    void server_fireBolt(const Vec3& from);
};

// A DroidB that never fires.
class DroidBPassive : public DroidB {
public:
    OXA_DECLARE_CLASS()

    DroidBPassive() { attackIntervalMin = 0; }
};
