#pragma once

#include <cstdint>

class Packet;

// What happened in a wave, a star system or a game: the controller's three
// running records. It keeps the field names of the profile's statistics
// record, which replaces it once the profiles keep one; until then a
// savegame stores the fields one by one in this order.
struct StatsRecord {
    // Adds the other record into this one.
    void add(const StatsRecord& other);
    void reset() { *this = StatsRecord(); }
    // Writes or reads the record, field by field.
    void serialize(Packet& packet);

    int32_t score = 0;
    int32_t missionsFlown = 0;
    int32_t missionsCompleted = 0;
    int32_t wavesFlown = 0;
    double time = 0;
    int32_t shotsFired = 0;
    int32_t shotsImpacted = 0;
    int32_t satelliteShotsFired = 0;
    int32_t missilesUsed = 0;
    int32_t livesLost = 0;
    int32_t powerupsSpawned = 0;
    int32_t powerupsCollected = 0;
    int32_t foodSpawned = 0;
    int32_t foodCollected = 0;
    int32_t coinsSpawned = 0;
    int32_t coinsCollected = 0;
    int32_t keysAvailable = 0;
    int32_t keysSpawned = 0;
    int32_t keysCollected = 0;
    int32_t enemiesSpawned = 0;
    int32_t enemiesKilled = 0;
    int32_t totalEnemyHealth = 0;
    int32_t damageDealt = 0;
    int32_t largestMultikill = 0;

    bool operator==(const StatsRecord& other) const = default;
};
