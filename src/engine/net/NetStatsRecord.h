#pragma once

#include "engine/object/OxaBase.h"

#include <cstdint>

// Traffic of one connection during one second, or the sum of many.
class NetStatsRecord : public OxaBase {
public:
    // The commands a role writes, counted per second.
    enum Command { SPAWNOBJ, SPAWNNAMED, COPYOBJ, RPC, FRAME, FRAME_START, FULL_STATE_START, COMMAND_COUNT };

    explicit NetStatsRecord(double startTime = 0);

    void add(const NetStatsRecord& other);

    int32_t packetsOut = 0;
    int32_t packetsIn = 0;
    // IPv4 and UDP headers counted: 28 bytes per datagram.
    int32_t bytesOut = 0;
    int32_t bytesIn = 0;
    int32_t payloadOut = 0;
    int32_t payloadIn = 0;
    int32_t resendRequests = 0;
    int32_t resends = 0;
    int32_t packetsLost = 0;
    int32_t outOfOrder = 0;
    double startTime;
    double endTime;
    double duration = 1.0;
    int32_t commandCounts[COMMAND_COUNT] = {};
};
