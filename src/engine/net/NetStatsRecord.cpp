/*
 * Builds traffic records that span one second from their start time and sums their counters into
 * totals.
 */
#include "engine/net/NetStatsRecord.h"

NetStatsRecord::NetStatsRecord(double startTime) : startTime(startTime), endTime(startTime + 1.0)
{
}

// Only the counters are summed: startTime, endTime and duration stay the receiver's own.
void NetStatsRecord::add(const NetStatsRecord& other)
{
    packetsOut += other.packetsOut;
    packetsIn += other.packetsIn;
    bytesOut += other.bytesOut;
    bytesIn += other.bytesIn;
    payloadOut += other.payloadOut;
    payloadIn += other.payloadIn;
    resendRequests += other.resendRequests;
    resends += other.resends;
    packetsLost += other.packetsLost;
    outOfOrder += other.outOfOrder;
    for (int i = 0; i < COMMAND_COUNT; ++i)
        commandCounts[i] += other.commandCounts[i];
}
