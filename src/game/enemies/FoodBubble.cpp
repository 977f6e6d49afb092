/*
 * Moves a bubble along its navigator with a piece of food bobbing inside, and turns harmless hits
 * into a wobble. Construction only stores the food type; netPostReplicate then derives the food's
 * sprite and the carried drop from it, so it must run after the type is known. A hit restarts the
 * jiggle value, and the tick turns that into a squash of the bubble.
 */
#include "game/enemies/FoodBubble.h"

#include "engine/base/FormatString.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"

#include <array>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(FoodBubble, 0xC194D034, Enemy);
OXA_REGISTER_RPC(FoodBubble, local_construct, 0x47F1A39C);
OXA_REGISTER_RPC(FoodBubble, local_onZeroDamageTaken, 0x37305426);

namespace {

constexpr float RADIUS = 50.0f;
constexpr std::array<int32_t, FoodBubble::FOOD_TYPES> WEIGHTS{100, 10, 50, 100, 100, 100, 100, 75, 50, 25};
// Must equal the sum of WEIGHTS, so a changed weight means changing this too.
constexpr int32_t WEIGHT_SUM = 710;
constexpr std::array<int32_t, FoodBubble::FOOD_TYPES> CARRY_KIND_OF_FOOD{
    Enemy::CARRY_FOOD_0, Enemy::CARRY_BIG_FOOD, Enemy::CARRY_FOOD_2, Enemy::CARRY_FOOD_3, Enemy::CARRY_FOOD_4,
    Enemy::CARRY_FOOD_5, Enemy::CARRY_FOOD_6,   Enemy::CARRY_FOOD_7, Enemy::CARRY_FOOD_8, Enemy::CARRY_FOOD_9};
constexpr float WOBBLE = 0.1f;
constexpr float WOBBLE_FREQUENCY = 32.0f;
constexpr float BOB_HEIGHT = 2.0f;
constexpr float BOB_RATE = 4.0f;

Skin* findSkin(const std::u16string& name)
{
    return static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, name));
}

}  // namespace

FoodBubble::FoodBubble()
{
    pSkin = findSkin(u"bubble:0");
    bobPhase = 2 * std::numbers::pi_v<float> * effects::randomUnit();
    updateVisuals();
}

// Takes the weights off the draw in turn until nothing is left. A draw of 110 becomes 10 after
// type 0 and 0 after type 1, so it picks type 1; 111 goes on to type 2. The last return catches
// draws above the sum.
int32_t FoodBubble::foodTypeOfDraw(int32_t r)
{
    for (int32_t type = 0; type < FOOD_TYPES; ++type) {
        r -= WEIGHTS[size_t(type)];
        if (r <= 0)
            return type;
    }
    return FOOD_TYPES - 1;
}

int32_t FoodBubble::randomFoodType()
{
    return foodTypeOfDraw(THEROLE->netRandom.getI(WEIGHT_SUM));
}

// The type must be 0 to 9: nothing is checked here, and NO_FOOD would index past the table.
int32_t FoodBubble::carryKindOf(int32_t type)
{
    return CARRY_KIND_OF_FOOD[size_t(type)];
}

void FoodBubble::local_construct(int32_t newFoodType)
{
    Enemy::local_construct();
    foodType = newFoodType;
    rpc_local_setHealth(1, 0);
    CollisionCircle* circle = addBodyCircle(*this, 0, 0, RADIUS);
    // With a factor of 0 a hit costs no health, which leaves it to local_onZeroDamageTaken.
    circle->rpc_local_setDamageFactor(0.0f);
}

void FoodBubble::netPostReplicate()
{
    Enemy::netPostReplicate();
    // A bubble still at NO_FOOD gets no sprite and carries nothing.
    if (!isValidFoodType(foodType))
        return;
    foodSprite.pSkin = findSkin(formatString(u"food:%d", foodType));
    const auto kind = size_t(carryKindOf(foodType));
    carryChance[kind] = 1.0f;
    carryCount[kind] = 1;
}

void FoodBubble::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    jiggle.tick(time, dt);
    const float v = jiggle.value;
    // Width is multiplied by w and height divided by it, so the area stays the same. Right after a
    // hit, v = 1 gives w of about 1.055; at rest, v = 0 gives exactly 1.
    const float w = 1 + WOBBLE * v * std::sin(WOBBLE_FREQUENCY * v);
    scale = {baseScale * w, baseScale / w, 1.0f};
    if (navigator)
        position = navigator->position;
    updateVisuals();
    if (THEROLE->isClient() && navigator) {
        const float bob = BOB_HEIGHT * std::cos(BOB_RATE * float(time) + bobPhase);
        foodSprite.position = navigator->position + Vec3{0, bob, 0};
        foodSprite.updateVisuals();
    }
    Enemy::tick(time, dt);
}

void FoodBubble::render()
{
    // The food is drawn first so that the bubble lies over it.
    foodSprite.render();
    Enemy::render();
}

void FoodBubble::local_onZeroDamageTaken(OxaBase*, Half x, Half y, Unsent z)
{
    // The value must jump to 1 before the target is set to 0; a further hit starts the wobble
    // afresh.
    jiggle.setValue(1.0f);
    jiggle.setTarget(0.0f, 0.0f);
    playSoundAt(u"bubbleGlop", {x, y, float(z)}, 0, 1.0f);
}

void FoodBubble::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    // No copy carries the jiggle, which a hit starts on every peer that sees
    // it; it only squashes the bubble, which stands where its steps put it.
    values.sinceStart(*this, scale);
}

void FoodBubble::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doInt(foodType);
    // NO_FOOD is accepted, as it is the value before construction. Other bad types are reset
    // before the packet fails, so none is left to index the tables.
    if (!packet.bWriting && !isValidFoodType(foodType) && foodType != NO_FOOD) {
        foodType = NO_FOOD;
        packet.fail();
    }
}
