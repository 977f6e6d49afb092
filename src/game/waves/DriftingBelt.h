#pragma once

#include "engine/base/Vec3.h"
#include "game/records/GameUtil.h"

#include <cstdint>

class EnemyGroup;
class GameObject;
class Wave;

// A belt of items drifting across a view zoomed out and turned to a random
// angle, toward the bottom of that view: the feathers with their bombs,
// and the gromlet trains hidden among feathers.
namespace belt {

// Turns the wave's view to an angle drawn from the shared generator and
// zooms it out.
void enterView(Wave& wave);
// A weapon gift falls in from above the field as it stands before the
// wave's zoom.
void dropGift();
// The feathers' speed: faster from variant to variant up to the eighth.
float speedOf(int32_t variant);

// Where the belt's items enter: on the line across the direction of travel
// through the field's middle, moved back against that direction to the
// edge of the field grown by a margin when they would start inside it.
class Entries {
public:
    // Reads the play field as it stands, at the wave's zoom.
    Entries(float travel, float zoom);

    Vec3 draw() const;

private:
    float travel;
    BoundsRect grown;
    float width;
    float acrossX;
    float acrossY;
};

// A feather's size and the coin it carries, drawn together.
struct Cargo {
    float size;
    int32_t coin;
};
Cargo drawCargo();

// A feather of the cargo at the entry, released by the group.
void spawnFeather(EnemyGroup* group, const Vec3& at, float speed, float travel, const Cargo& cargo);
// Sends an object from the entry straight along the direction of travel,
// a quarter faster than the feathers, until it has left the field.
void sendAlong(GameObject* object, const Vec3& at, float speed, float travel);

}  // namespace belt
