#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/enemies/EnemyDamageStage.h"

#include <array>
#include <cstdint>

class Skin;
class Texture;

// An armoured plate that the barrier waves fly across the field: three
// damage stages, no kill statistics, and a spoiled clean sweep when it gets
// away unbroken. It can belong to another object and go with it.
class Barrier : public EnemyDamageStage {
public:
    OXA_DECLARE_CLASS()

    struct Circle {
        float x;
        float y;
        float radius;
    };
    // One variant's constants, as the barrier waves know them.
    struct Variant {
        const char16_t* sheet;
        int32_t frameBase;
        float hitPitch;
        int32_t healthBase;
        bool bKeyGlow;
        int32_t points;
        uint32_t weakMask;
        uint32_t resistMask;
        float atomChance;
        int circleCount;
        std::array<Circle, 3> circles;
    };

    explicit Barrier(const Variant* newVariant = nullptr);

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_vanish() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void updateDamageStageSkin() override;

    using EnemyDamageStage::local_construct;
    // The variants send it with their own classes.
    virtual void local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend,
                                 Half newRotOffset);
    OXA_RPC(Barrier, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Barrier, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Barrier, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Barrier, local_vanish, RPC::EVERY_PEER)

    OxaBase* getLink() const { return link.target; }

    const Variant* variant;
    int32_t healthBase = 0;
    float hitPitch = 0;
    int32_t frameBase = 0;
    const Texture* sheet = nullptr;
    OxaBaseRef link{this};
    bool bDieWithLink = false;
    float bend = 0;
    float rotOffset = 0;

protected:
    // The variant's circles, made in step on every peer.
    void createCircles();

private:
    void applyVariant();
    // A bent barrier shows its frame on a strip bent through its arc.
    void showOnStrip(const Skin* frame);
    // Shards, an explosion and a bang.
    void showDeath();
};

// Declares a barrier variant with its own construction call.
#define KESTROV_BARRIER_VARIANT(Name)                                                                          \
    class Name : public Barrier {                                                                              \
    public:                                                                                                    \
        OXA_DECLARE_CLASS()                                                                                    \
        Name();                                                                                                \
        void local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend,                 \
                             Half newRotOffset) override;                                                      \
        OXA_RPC(Name, local_construct, RPC::EVERY_PEER)                                                        \
    };

KESTROV_BARRIER_VARIANT(BarrierA1)
KESTROV_BARRIER_VARIANT(BarrierA2)
KESTROV_BARRIER_VARIANT(BarrierA3)
KESTROV_BARRIER_VARIANT(BarrierB1)
KESTROV_BARRIER_VARIANT(BarrierB2)
KESTROV_BARRIER_VARIANT(BarrierC1)

#undef KESTROV_BARRIER_VARIANT

// The core of a giant apple, the one barrier that shoots: a red bolt to the
// left every 3 to 7 seconds.
class BarrierAppleCore : public Barrier {
public:
    OXA_DECLARE_CLASS()

    static constexpr float BOLT_SPEED = 256.0f;

    BarrierAppleCore();
    void local_construct(OxaBase* newLink, Half healthFactor, Half newScale, Half newBend,
                         Half newRotOffset) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BarrierAppleCore, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BarrierAppleCore, local_attack, RPC::EVERY_PEER)
};
