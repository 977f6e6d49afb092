#pragma once

#include "engine/object/OxaBase.h"
#include "game/core/StandIn.h"

#include <cstdint>

// The running game's screen and the owner of everything that flies in it.
// As a stand-in it holds the campaign position and the request to restart
// the traffic recording, and nothing flies yet.
class GameController : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Wave indexes run from 0 to this; this one means the campaign is done.
    static constexpr int32_t CAMPAIGN_COMPLETE = 120;
    static constexpr int32_t WAVES_PER_PLANET = 10;

    void netSerializeContents(Packet& packet) override;

    void local_construct();
    // Moves the campaign to the wave: star system and wave within it.
    void local_setWave(int32_t index);
    bool isValidWave(int32_t index) const { return index >= 0 && index <= CAMPAIGN_COMPLETE; }
    OXA_RPC(GameController, local_construct, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_setWave, RPC::EVERY_PEER, &GameController::isValidWave)

    // The client's traffic recording starts again from the current state.
    bool bRestartRecording = false;
    int32_t waveIndex = 0;
    int32_t planet = 0;
    int32_t waveInPlanet = 0;

    static StandIn standIn;
    StandIn::Note note{standIn};
};
