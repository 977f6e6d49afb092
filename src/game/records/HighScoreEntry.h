#pragma once

#include "engine/base/FixedString.h"

#include <array>
#include <cstddef>
#include <cstdint>

class RecordReader;
class RecordWriter;

// One row of the high-score table, 296 bytes in the settings record.
struct HIGHSCOREENTRY {
    static constexpr size_t BYTESIZE = 296;
    // The wave reached by a game that was won.
    static constexpr int32_t WAVE_WON = 121;

    void write(RecordWriter& out) const;
    void read(RecordReader& in);

    // The row's keyed digest; all zero for a row that was never entered, and
    // 01 then zeros for a row entered unsigned.
    std::array<uint8_t, 16> signature{};
    FixedString256 name;
    int32_t score = 0;
    int32_t waveReached = 0;
    int32_t difficulty = 0;
    // Seconds since 1 January 1970 UTC.
    int64_t date = 0;
};
