#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>

class Texture;

// A rock of an exploded star drifting and turning across the field. Shot
// down, a large or medium rock splits into two of the next smaller size
// and leaves a floating coin; a small one crumbles to dust. Each rock is
// one of nine pictures with its own hit circles, and every peer builds the
// same rock from the shared generator.
class SupernovaChunk : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum SizeClass : int32_t { SMALL = 0, MEDIUM = 1, LARGE = 2, SIZES = 3 };
    static constexpr int32_t KINDS = 9;
    static constexpr int32_t HEALTH = 10;

    SupernovaChunk();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(SupernovaChunk, local_onDeath, RPC::EVERY_PEER)

    using Enemy::local_construct;
    virtual void local_construct(int32_t newSizeClass, Half x, Half y, Unsent z, Half speed, Half newAngle);
    bool isValidConstruct(int32_t newSizeClass, float, float, Unsent, float, float) const
    {
        return isValidSize(newSizeClass);
    }
    OXA_RPC(SupernovaChunk, local_construct, RPC::EVERY_PEER, &SupernovaChunk::isValidConstruct)

    static bool isValidSize(int32_t size) { return size >= SMALL && size < SIZES; }
    static bool isValidKind(int32_t kind) { return kind >= 0 && kind < KINDS; }
    // The points of a size in a wave of the star system, before the
    // difficulty factor.
    static int32_t pointsOf(int32_t size, int32_t waveInSystem);
    // Whether a rock out of view is moving away from the field's rectangle
    // (left, top, right, bottom), so that it will not come back.
    static bool isLeaving(const Vec3& at, const Vec3& velocity, const std::array<float, 4>& field);

    int32_t frameIndex = 0;
    int32_t sizeClass = LARGE;
    Vec3 velocity;
    const Texture* sheet = nullptr;
    float spin = 0;

private:
    void server_leaveCoin();
    void server_split();
    void showDeath();
};
