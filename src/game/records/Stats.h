#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class Packet;
class RecordReader;
class RecordWriter;

// What happened in a wave, a star system, a game or a whole career. Records
// are added into one another as play goes on, and the profile keeps them.
// Every stored copy (profiles, savegames, uploads) has this one layout of
// 168 bytes: the fields in order, each double on an 8-byte boundary of the
// record.
class Stats {
public:
    static constexpr size_t BYTESIZE = 168;
    static constexpr int FURTHER_COUNTERS = 11;
    static constexpr int FURTHER_TOTALS = 2;
    // Above this the score's units carry into its thousand-millions, and the
    // enemy health total is halved together with the damage dealt, which
    // keeps the ratio the display shows.
    static constexpr int32_t CARRY_LIMIT = 1000000000;
    // The longest time a stored record may hold: some thirty years of play,
    // which whole seconds of 32 bits still count after much more play.
    static constexpr double MAX_TIME = 1e9;

    void reset() { *this = Stats(); }
    // Adds the other record into this one.
    void add(const Stats& other);

    void write(RecordWriter& out) const;
    void read(RecordReader& in);
    // Writes or reads the record's 168 bytes in a packet (a savegame); a
    // failed read leaves the record as it was.
    void serialize(Packet& packet);

    bool operator==(const Stats& other) const = default;

    int32_t score = 0;  // units part
    int32_t scoreThousandMillions = 0;
    int32_t missionsFlown = 0;
    int32_t missionsCompleted = 0;
    int32_t wavesFlown = 0;
    double time = 0;  // seconds flown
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
    std::array<int32_t, FURTHER_COUNTERS> furtherCounters{};
    std::array<double, FURTHER_TOTALS> furtherTotals{};
};

// a + b, stopped at the ends of the range: the counters of play stop at the
// top instead of wrapping to negative, whatever amount a call adds.
int32_t saturatingSum(int32_t a, int32_t b);
