#pragma once

#include "engine/base/Angles.h"
#include "engine/object/OxaBase.h"

#include <cstdint>

// Inside a wave class that overrides one of the wave's replicated bodies
// (local_onStateChange, local_preCreateWave, local_createWave,
// local_clearWave): the class's own call of that body, which is what its
// waves send. The source file registers it under the id of "Class::body".
//
//     void local_createWave() override;
//     OXA_WAVE_CALL(WaveSector, local_createWave)
#define OXA_WAVE_CALL(Class, body)        \
    OXA_RPC(Class, body, RPC::EVERY_PEER) \
    void send_##body() override { rpc_##body(); }

// One wave of the campaign: what the controller needs before and after the
// fight (banner texts, view, starfield speed, music, clean-sweep flags) and
// the script that fills the controller's enemy list. Every peer builds it
// at the same point of the game, so it has the same id everywhere; each
// wave class sets its texts in its constructor.
class Wave : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The music that a boss wave plays unless it chose its own.
    static constexpr int32_t BOSS_MUSIC = 5;
    static constexpr int32_t MAX_VARIANT = 7;
    static constexpr float BANNER_SECONDS = 3.0f;

    // The wave state's own changes reach every peer before its reaction.
    void onStateChange() override;
    void netSerializeContents(Packet& packet) override;

    virtual bool isFinished();
    virtual void local_setVariant(int32_t newVariant);
    virtual void local_onStateChange() {}
    // Starfield speed, boss music and the banner lines.
    virtual void local_preCreateWave();
    virtual void local_createWave();
    // Removes what is left of the wave's enemies and paths.
    virtual void local_clearWave();
    // Clients: a zone banner round the point while the wave is announced,
    // "SAFE ZONE" or "DANGER ZONE!".
    void local_showZoneBanner(Half x, Half y, Unsent z, Half radius, bool bSafe);

    bool isValidVariant(int32_t value) const { return value >= 0 && value <= MAX_VARIANT; }
    OXA_RPC(Wave, local_setVariant, RPC::EVERY_PEER, &Wave::isValidVariant)
    OXA_RPC(Wave, local_onStateChange, RPC::EVERY_PEER)
    OXA_RPC(Wave, local_preCreateWave, RPC::EVERY_PEER)
    OXA_RPC(Wave, local_createWave, RPC::EVERY_PEER)
    OXA_RPC(Wave, local_clearWave, RPC::EVERY_PEER)
    OXA_RPC(Wave, local_showZoneBanner, RPC::CLIENTS_ONLY)

    // The senders of the wave's own state changes and of the controller's
    // banner, script and clearing. A wave class that overrides one of these
    // bodies has a call of its own for it (OXA_WAVE_CALL), which its waves
    // send; one that keeps Wave's body sends Wave's call. Wave's calls stay
    // registered: one received runs the wave's own body all the same.
    virtual void send_local_onStateChange() { rpc_local_onStateChange(); }
    virtual void send_local_preCreateWave() { rpc_local_preCreateWave(); }
    virtual void send_local_createWave() { rpc_local_createWave(); }
    virtual void send_local_clearWave() { rpc_local_clearWave(); }

    int32_t preTitleTextId = 0;
    int32_t titleTextId = 0;
    int32_t subtitleTextId = 0;
    bool bCleanSweepEligible = false;
    bool bCleanSweepSpoiled = false;
    bool bBossWave = false;
    float zoom = 1.0f;
    float starfieldSpeed = 0;
    float viewAngle = HALF_PI;
    int32_t music = 0;
    int32_t variant = 0;
};
