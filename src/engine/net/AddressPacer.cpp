/*
 * Grants each address its turn by one pass over a fixed table.
 */
#include "engine/net/AddressPacer.h"

bool AddressPacer::take(uint32_t ip, double now)
{
    Entry* free = nullptr;
    for (Entry& entry : entries) {
        const bool bExpired = now >= entry.time + INTERVAL;
        if (entry.ip == ip && !bExpired)
            return false;
        // An address's own expired entry is preferred to another's, so it does not take up a
        // second one.
        if (bExpired && (!free || entry.ip == ip))
            free = &entry;
    }
    if (!free)
        return false;
    *free = {ip, now};
    return true;
}
