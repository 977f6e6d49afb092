#pragma once

#include "game/effects/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

// A soap bubble with a piece of food inside that flies with the droids.
// Shots only make it wobble; killed outright by its group, it drops its
// food.
class FoodBubble : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FOOD_TYPES = 10;
    static constexpr int32_t NO_FOOD = 10;

    FoodBubble();

    void tick(double time, double dt) override;
    void listPeerValues(PeerValues& values) const override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_onZeroDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z) override;

    using Enemy::local_construct;
    virtual void local_construct(int32_t newFoodType);
    bool isValidFoodType(int32_t type) const { return type >= 0 && type < FOOD_TYPES; }
    OXA_RPC(FoodBubble, local_construct, RPC::EVERY_PEER, &FoodBubble::isValidFoodType)
    OXA_RPC(FoodBubble, local_onZeroDamageTaken, RPC::EVERY_PEER)

    // A food type by its weight; a draw of the synchronised generator.
    static int32_t randomFoodType();
    // The type that a draw in [0, 710) picks.
    static int32_t foodTypeOfDraw(int32_t r);
    // The carried kind that drops food of the type.
    static int32_t carryKindOf(int32_t type);

    int32_t foodType = NO_FOOD;
    InterpolatedValue jiggle{CURVE_LINEAR, 1.0f};
    Renderable foodSprite;
    float baseScale = 1.0f;
    // Each peer bobs its food its own way.
    float bobPhase = 0;
};
