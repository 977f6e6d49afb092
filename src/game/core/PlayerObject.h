#pragma once

#include "engine/media/Renderable.h"
#include "game/core/GameObject.h"
#include "game/effects/InterpolatedValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CollisionCircle;
class Dock;
class GameController;
class SavegamePacket;
class SpaceshipVisual;
class SpeechBubble;
class SuperWeapon;
class Weapon;

// A player's ship: it follows its player's input inside the play field,
// carries the main gun, the add-ons and the satellite docks, keeps the
// weapon's heat reserve, dies from any hit while alive, and flies back in
// from behind the screen's edge while its player has lives. The host
// decides where it is; the owner shows it where the host applies the input
// now, the other peers smooth the host's positions over a network tick.
class PlayerObject : public GameObject {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FULL_HEAT = 1000000;
    // Longest speech a bubble takes from the wire.
    static constexpr int MAX_SPEECH_BYTES = 256;
    static constexpr float HIT_RADIUS = 18.0f;
    static constexpr int32_t CRASH_DAMAGE = 5000;
    enum State : int32_t {
        STATE_DEAD = 1,
        STATE_FLYING_IN = 2,
        STATE_ALIVE = 3,
        STATE_DYING = 4,
        STATE_OUT_OF_LIVES = 5,
    };

    PlayerObject();
    ~PlayerObject() override;

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    // Any hit kills a ship that is alive and not protected.
    int32_t takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, float x, float y, float z,
                       CollisionCircle* circle) override;
    void local_onStateChange() override;
    void local_onCrash(CollisionCircle* own, CollisionCircle* other) override;

    // The ship's part of a savegame: the weapon and its power, and what its
    // docks hold.
    virtual void serializeGameState(bool partial, SavegamePacket& packet);
    // Says the text of the id, or the given text when the id is 0, in the
    // bubble over the ship; 0 seconds lets the bubble choose its time.
    virtual void local_showSpeech(int32_t textId, ByteText<MAX_SPEECH_BYTES> text, Half seconds);
    virtual void local_construct(PlayerInfo* player);
    virtual void local_setTarget(Half x, Half y, bool bSnap);

    // Where this peer draws the ship now: where it shows it (the owner where
    // the host applies its input now, the others smoothed), pushed by the
    // recoil. What is drawn as part of the ship (the flashes and beams of
    // its guns, its halo, its flame and its speech) stands there, never
    // where the game places it; it changes nothing that the peers share.
    Vec3 drawnPlace() const;
    // A point of the ship's own frame (forward, left) where this peer
    // draws it.
    Vec3 drawnPoint(const Vec3& local);
    float getHeat() const { return float(heat) / float(FULL_HEAT); }
    bool isOverheated() const { return overheated != 0; }
    Weapon* getWeapon() const { return weapon; }
    // The circle that bullets hit.
    CollisionCircle* getHitCircle() const;
    // What a weapon's power level falls to when its ship dies.
    static int32_t powerAfterDeath(int32_t level);

    void local_jumpTo(Half x, Half y, Unsent z);
    void local_setHeat(Half value);
    void local_setOverheated(bool flag);
    void local_recoil(Half strength, Half rate);
    void local_installWeapon(int32_t type, int32_t level);

    // A ship a peer never constructed has no player, add-ons or docks.
    bool hasItsParts() const override;
    bool isSteerable(float, float, bool) const { return hasItsParts(); }
    bool isKnownWeapon(int32_t type, int32_t level) const;
    bool isValidSpeech(int32_t textId, const std::u16string& text, float seconds) const;
    // An add-on protects the ship: no damage, no crash test.
    bool isShielded() const;
    OXA_RPC(PlayerObject, local_showSpeech, RPC::CLIENTS_ONLY, &PlayerObject::isValidSpeech)
    OXA_RPC(PlayerObject, local_construct, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_setTarget, RPC::EVERY_PEER, &PlayerObject::isSteerable)
    OXA_RPC(PlayerObject, local_jumpTo, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_setHeat, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_setOverheated, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_recoil, RPC::EVERY_PEER)
    OXA_RPC(PlayerObject, local_installWeapon, RPC::EVERY_PEER, &PlayerObject::isKnownWeapon)
    // The ship's state changes and crashes travel as every game object's
    // (GameObject's calls); a peer that receives the ship's own runs the
    // same entry actions and crash damage.
    OXA_RPC_CLASS(PlayerObject, local_onStateChange, RPC::EVERY_PEER, &PlayerObject::hasItsParts)
    OXA_RPC_CLASS(PlayerObject, local_onCrash, RPC::EVERY_PEER)

    Weapon* weapon = nullptr;
    // The launcher of the player's missiles, owned.
    SuperWeapon* superWeapon = nullptr;
    // Where the ship is, before the recoil pushes it.
    Vec3 target;
    int32_t heat = FULL_HEAT;
    int32_t heatRefill = 350000;
    int32_t overheated = 0;
    // Registered containers, owned: the add-ons and the six docks.
    OxaBase* addons = nullptr;
    OxaBase* docks = nullptr;
    // The docks in order; anything else a host lists among them is passed
    // over.
    void forEachDock(const std::function<void(Dock&)>& visit) const;
    // The ship's picture with its flames, made where the game is shown:
    // the owner shows it where the host applies its input now, the others
    // smoothed over a network tick; pushed back by the recoil. Each peer's
    // own view, never replicated.
    std::unique_ptr<SpaceshipVisual> visual;
    Vec3 shownPosition;
    // Where the picture stands: the shown position pushed by the recoil.
    Vec3 drawnPosition;
    // Where the owner steers, drawn in network games over the Internet.
    Renderable predictor;
    // Bank of the picture, -1 to 1.
    float tilt = 0;
    // Other peers: the shown position, from the previous to the last
    // position of the host within a network tick.
    InterpolatedValue smoothingX{CURVE_LINEAR};
    InterpolatedValue smoothingY{CURVE_LINEAR};
    // The distance by which the ship is pushed along its heading.
    InterpolatedValue recoil{CURVE_QUADRATIC_OUT, 1.0f};
    // The bubble over the ship, made by its first speech where the game is
    // shown with its pictures.
    std::unique_ptr<SpeechBubble> speech;

private:
    GameController& controller() const;
    // Saving stores the power level in the host's profile; loading a full
    // savegame keeps it within what it stored.
    static void matchWeaponPowerRecord(bool partial, bool bSaving, int32_t& level);
    void createCircle();
    void createDocks();
    // Shows the docks that could take the nearest free satellite while the
    // ship was alive as the frame began; on the host the chosen one takes it
    // once it is there.
    void updateDocks(int stateAsFrameBegan);
    void releaseSatellites();
    void tickHost();
    void tickDisplay(double dt);
    Vec3 shownPlace() const;
    void tickHeat(double dt);
    void tickTilt(double dt);
    // The bubble over the ship where this peer shows it.
    void tickSpeech(double time, double dt);
    // The ship at its target, heading up the view; the picture where this
    // peer shows it.
    void place();
    void placeAt(Vec3 spot);
    // A jump or a kick shows in the frame it comes in, as what is drawn
    // with the ship then does.
    void placePicture();
    void placeDocks();
    // The picture where the game is shown, made at its first use; null
    // elsewhere.
    SpaceshipVisual* shownVisual();
    // The ship's type and its player's flame colour and tint.
    void dressVisual();
    // The picture's bank, thrust and flames follow the ship's motion.
    void tickVisual(double time, double dt);
    float thrust() const;
    // Where the game is shown: the fireball, debris, shards and blast of a
    // ship that is hit, its sound and the screen's shake.
    void showExplosion();
    void showOverheat();
    void enterFlyingIn();
    // The protection of a ship that enters the field.
    void addHalo();
    void enterDying();
    void tellOwnerOutOfLives();
    void setCirclesActive(bool flag);
    // The add-ons drawn behind the ship's body, or the others.
    void renderAddons(bool bBehind);
    void snapSmoothing();

    bool bCirclesRegistered = false;
};
