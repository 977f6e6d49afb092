#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"
#include "engine/object/CallArguments.h"

#include <cstdint>
#include <string_view>

class PlayerObject;
class Texture;
class Stats;

// An item in the field that a ship picks up by touching it: coins, food,
// gifts, atoms and keys. The host decides which ship touched it first and
// tells every peer; the collecting player gets its points and the host
// removes it. An item may be meant for one player only.
class Collectible : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr float SENSITIVITY = 0.75f;
    // Bouncing items fall with this pull, in units per second squared.
    static constexpr float GRAVITY = -256.0f;
    // A bouncing item that rises slower than this after a floor bounce
    // comes to rest and goes.
    static constexpr float REST_SPEED = 50.0f;
    // The power level that earns "Max power!" when a catch reaches it.
    static constexpr int32_t MAX_POWER_LEVEL = 20;

    Collectible();

    // Host: the pick-up test. Subclasses call it first in their own tick.
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    // The ship whose circle is given caught the item. Overrides call this
    // first.
    virtual void local_collect(CollisionCircle* circle);
    void local_setRestrictedPlayer(PlayerInfo* player);
    // The host's place and speed of a bouncing item; each bouncing class
    // sends it through a call of its own.
    void local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz);
    OXA_RPC(Collectible, local_collect, RPC::EVERY_PEER)
    OXA_RPC(Collectible, local_setRestrictedPlayer, RPC::EVERY_PEER)

    PlayerInfo* getRestrictedPlayer() const;
    // The player whose ship owns the circle; null for none.
    static PlayerInfo* playerOf(const CollisionCircle* circle);
    // The ship of a player that caught the item with the circle; null when
    // the circle is no player's ship's.
    static PlayerObject* shipOf(const CollisionCircle* circle);
    // The type and power level of a ship's main gun; a ship without one
    // holds type -1 at level 0.
    struct HeldWeapon {
        int32_t type;
        int32_t level;
    };
    static HeldWeapon heldWeapon(const PlayerObject& ship);

    OxaBaseRef restrictedPlayer{this};

protected:
    static Stats& waveStats();
    // Thrown out in a random direction at 100 to 300 units per second,
    // drawn from the synchronised generator.
    void throwFrom(float x, float y, float z);
    // Straight down at 50 to 100 units per second, drawn from the
    // synchronised generator.
    void dropFrom(float x, float y, float z);
    // One step of a fall without pull; the host removes the item once it is
    // below the screen and out of view.
    void fall(double dt);
    // One step of a thrown item under gravity. On the host the item bounces
    // off the side edges and the floor line, halving its speed at the floor
    // and coming to rest when too slow; true when it bounced and goes on.
    bool bounce(double dt);
    // The bounce, and the host's new motion for every peer after it.
    template <class Item>
    void bounceAndTell(Item& item, double dt)
    {
        if (bounce(dt))
            item.rpc_local_setMotion(position.x, position.y, Unsent(position.z), velocity.x, velocity.y,
                                     Unsent(velocity.z));
    }
    // An item whose type is none of its class's stays plain, with a log
    // line: a peer's spawn may have been refused.
    static bool isKnownType(bool bValid, std::u16string_view function);
    // A type from a peer must be one of the class's or its "none".
    static void codeType(Packet& packet, int32_t& type, bool (*isValid)(int32_t), int32_t none);
    // The speed across the field; z does not travel.
    void codeVelocity(Packet& packet);
    // On the clients, the sheet's frame for a phase that advances one cycle
    // per second; the last frame is never shown. Each peer's phase is its
    // own, so the class lists its skin among its own values.
    void animate(double dt, const Texture* sheet);
    // A sprite sheet by name.
    static Texture* findSheet(const char16_t* name);
    // Shows the sheet's frame, when there is one.
    static void showFrame(Renderable& sprite, const Texture* sheet, int frame);
    // A random phase from the engine generator, so that items made together
    // do not animate in step.
    static float randomPhase();
    Vec3 velocity;
    Vec3 acceleration;
    float phase = 0;

private:
    // An active hit circle of a ship in the field that may take the item.
    bool mayCatch(const CollisionCircle& circle) const;
    // The line a bouncing item bounces up from: half a bar above the play
    // field's bottom.
    static float floorLine();
};
