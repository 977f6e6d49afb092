/*
 * Stores and loads one high-score row field by field; both directions must keep the same order and
 * widths.
 */
#include "game/records/HighScoreEntry.h"

#include "game/records/RecordIO.h"

namespace {

// Brings the date to offset 288, a multiple of 8: 272 + 12 + 4.
constexpr size_t ALIGNMENT_PADDING = 4;

}  // namespace

void HIGHSCOREENTRY::write(RecordWriter& out) const
{
    out.bytes(signature);
    out.text(name);
    out.i32(score);
    out.i32(waveReached);
    out.i32(difficulty);
    out.zeros(ALIGNMENT_PADDING);
    out.i64(date);
}

void HIGHSCOREENTRY::read(RecordReader& in)
{
    in.bytes(signature);
    in.text(name);
    score = in.i32();
    waveReached = in.i32();
    difficulty = in.i32();
    in.skip(ALIGNMENT_PADDING);
    date = in.i64();
}
