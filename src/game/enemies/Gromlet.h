#pragma once

#include "game/enemies/Enemy.h"
#include "game/enemies/GromletBody.h"

#include <cstdint>

class Texture;

// The most numerous enemy: a winged creature drawn in three layers (wings,
// body, a face whose eyes look around) that bobs as it flaps, recoils when
// hit and lays eggs.
class Gromlet : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum BodyStyle : int32_t { STYLE_STRIPES = 0, STYLE_METAL = 1 };
    enum LookMode : int32_t { LOOK_AHEAD = 0, LOOK_AROUND = 1, LOOK_AT_PLAYER = 2 };

    Gromlet();

    void tick(double time, double dt) override;
    void listPeerValues(PeerValues& values) const override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;

    void local_setSkinStyle(int32_t style, int32_t frame);
    void local_setLookMode(int32_t mode) { lookMode = mode; }

    static bool isValidStyle(int32_t style) { return style == STYLE_STRIPES || style == STYLE_METAL; }
    bool isValidSkinStyle(int32_t style, int32_t) const { return isValidStyle(style); }
    OXA_RPC(Gromlet, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Gromlet, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Gromlet, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Gromlet, local_attack, RPC::EVERY_PEER)
    OXA_RPC(Gromlet, local_setSkinStyle, RPC::EVERY_PEER, &Gromlet::isValidSkinStyle)
    OXA_RPC(Gromlet, local_setLookMode, RPC::EVERY_PEER)

    void updateSkinStyle();
    // The frame of an n-frame sheet that a frame number shows: numbers wrap
    // round both ends.
    static int32_t wrapFrame(int32_t frame, int32_t n);
    // The face frame of a look direction on the 15 x 15 face grid.
    static int32_t faceFrame(float lookX, float lookY, int32_t frames);

    int32_t healthBase = 100;
    int32_t healthPerSystem = 100;
    int32_t pointsBase = 1000;
    int32_t pointsPerSystem = 100;
    float bodyScale = 1.0f;
    float animSpeed = 1.0f;
    // The sound group that a hit plays.
    const char16_t* hitSounds = u"gromletPlucks";
    const Texture* wingSheet = nullptr;
    const Texture* faceSheet = nullptr;
    int32_t lookMode = LOOK_AHEAD;
    GromletEasing look{CURVE_LINEAR, 2.0f};
    double nextLookTime = 0;
    int32_t bodyStyle = STYLE_STRIPES;
    int32_t skinFrame = 0;
    float animPhase = 0;
    GromletEasing knockback{CURVE_QUADRATIC_OUT, 4.0f};
    Renderable wings;
    Renderable face;

private:
    void tickLook(double time, double dt, int wingFrame);
    void chooseLookTarget(double time);
    static void showSkin(Renderable& layer, const Texture* sheet, int32_t frame);
    // A puff of smoke, a feather and a squawk.
    void showDeath();
};
