/*
 * Checks the synthesiser's building blocks and the Ogg codec on short generated signals whose
 * right answer can be worked out by hand. Pitch is judged by counting sign changes, level by peak
 * and RMS, and a loop's seam by comparing the jump from last sample to first with the steps inside
 * the buffer. The codec tests encode and decode in memory.
 */
#include "OggCodec.h"
#include "Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace forge::audio;

namespace {

// Zero counts as positive, so silence gives no crossings and a plain sine gives two a cycle.
int zeroCrossings(const Samples& s)
{
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
            ++count;
    return count;
}

// Covers neighbours inside the buffer only; the join from last sample to first is left out, so
// that the loop tests can measure it against this.
float largestStep(const Samples& s)
{
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

} // namespace

TEST(Synth, OscillatorsKeepPitchAndRange)
{
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Samples s = oscillator(wave, 1.0, constant(441.0));
        ASSERT_EQ(s.size(), 44100u);
        // One second at 441 Hz, two crossings a cycle: 882. The slack allows for crossings at the
        // buffer's ends.
        EXPECT_NEAR(zeroCrossings(s), 882, 3);
        EXPECT_LE(peak(s), 1.1f);
        EXPECT_GE(peak(s), 0.9f);
    }
    // A glide ends on its target: an octave up doubles the crossings.
    Samples rising = oscillator(Wave::Sine, 2.0, glide(220.0, 440.0, 1.0));
    // Skips the first second, where the pitch still moves, leaving one second at a steady 440 Hz:
    // 880 crossings.
    Samples tail(rising.begin() + 44100, rising.end());
    EXPECT_NEAR(zeroCrossings(tail), 880, 3);
}

TEST(Synth, NoiseIsSeededAndFiltersShapeIt)
{
    EXPECT_EQ(whiteNoise(0.1, 7), whiteNoise(0.1, 7));
    EXPECT_NE(whiteNoise(0.1, 7), whiteNoise(0.1, 8));

    Samples low = whiteNoise(1.0, 3);
    Samples high = low;
    filter(low, FilterType::LowPass, constant(300.0));
    filter(high, FilterType::HighPass, constant(5000.0));
    // Far fewer sign changes below 300 Hz than above 5 kHz.
    EXPECT_LT(zeroCrossings(low) * 5, zeroCrossings(high));
}

TEST(Synth, NormalizeHonoursLoudnessAndPeak)
{
    Samples steady = oscillator(Wave::Sine, 0.5, constant(200.0));
    normalize(steady, 0.2, 0.89);
    EXPECT_NEAR(rms(steady), 0.2f, 0.002f);

    // One sample of 0.5 in 1000 has an RMS of about 0.016. Raising that to 0.2 would take the peak
    // to about 6.3, so the peak limit decides the gain.
    Samples spiky(1000, 0.0f);
    spiky[10] = 0.5f;
    normalize(spiky, 0.2, 0.89);
    EXPECT_NEAR(peak(spiky), 0.89f, 1e-6f);

    // Silence has no level to scale from and must stay zero, not turn into NaN through a division
    // by zero.
    Samples quiet(100, 0.0f);
    normalize(quiet, 0.2, 0.89);
    EXPECT_EQ(peak(quiet), 0.0f);
}

TEST(Synth, MakeLoopRemovesTheSeam)
{
    // 100.5 cycles: played over and over, the raw buffer jumps at the join.
    Samples s = oscillator(Wave::Sine, 1.005, constant(100.0), 0.25);
    Samples raw = s;
    makeLoop(s, 0.05);
    EXPECT_EQ(s.size(), raw.size() - static_cast<size_t>(sampleCount(0.05)));
    float step = largestStep(s);
    // The sine starts on a crest and ends half a cycle off, in a trough: a jump near 2, against
    // inner steps of about 0.014.
    EXPECT_GT(std::fabs(raw.back() - raw.front()), 10.0f * step);
    EXPECT_LE(std::fabs(s.back() - s.front()), step);
}

TEST(Synth, FilteringALoopKeepsItsSeam)
{
    // Exactly 50 cycles: seamless as it stands.
    Samples loop = oscillator(Wave::Sine, 0.5, constant(100.0), 0.25);
    Samples fromRest = loop;
    // Filtering from rest puts a start-up transient at the head that the end lacks, which opens a
    // seam in a loop that had none.
    filter(fromRest, FilterType::HighPass, constant(200.0));
    filterLoop(loop, FilterType::HighPass, 200.0);
    float step = largestStep(loop);
    EXPECT_GT(std::fabs(fromRest.back() - fromRest.front()), 5.0f * step);
    EXPECT_LE(std::fabs(loop.back() - loop.front()), step);
}

TEST(Synth, ReverbAndEchoAddTails)
{
    Samples click(441, 0.0f);
    click[0] = 1.0f;
    Samples room = click;
    reverb(room, 0.5, 0.5, 0.5);
    EXPECT_GT(room.size(), click.size());
    // The click's own buffer ends at 441 samples, so any sound after that is the reverb's tail.
    EXPECT_GT(rms(Samples(room.begin() + 441, room.end())), 0.0f);
    Samples echoed = click;
    echo(echoed, 0.1, 0.5, 1.0);
    ASSERT_GT(echoed.size(), 4410u);
    // A delay of 0.1 s is 4410 samples, where the unit click returns at half its height.
    EXPECT_NEAR(echoed[4410], 0.5f, 1e-6f);
}

TEST(OggCodec, RoundTripKeepsLengthAndPitch)
{
    Samples tone = oscillator(Wave::Sine, 0.75, constant(1000.0));
    scale(tone, 0.5);
    for (size_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        std::vector<uint8_t> bytes = encodeOgg(std::vector<Samples>(channels, tone), 0.4f);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(oggSampleRate(bytes), SAMPLE_RATE);
        std::vector<Samples> decoded = decodeOgg(bytes);
        ASSERT_EQ(decoded.size(), channels);
        ASSERT_EQ(decoded[0].size(), tone.size());
        EXPECT_NEAR(zeroCrossings(decoded[0]), zeroCrossings(tone), 4);
        EXPECT_NEAR(peak(decoded[0]), 0.5f, 0.05f);
    }
}

TEST(OggCodec, RefusesBadInput)
{
    Samples a(100, 0.1f), b(99, 0.1f);
    EXPECT_TRUE(encodeOgg({}, 0.4f).empty());
    EXPECT_TRUE(encodeOgg({a, b}, 0.4f).empty());
    EXPECT_TRUE(encodeOgg({a, a, a}, 0.4f).empty());
    EXPECT_TRUE(encodeOgg({Samples{}}, 0.4f).empty());

    std::vector<uint8_t> junk(500, 0x4F);
    EXPECT_TRUE(decodeOgg(junk).empty());
    EXPECT_EQ(oggSampleRate(junk), 0);
    std::vector<uint8_t> cut = encodeOgg({a}, 0.4f);
    cut.resize(cut.size() / 3);
    // A truncated stream may decode to nothing or to fewer samples, but not to full length; the
    // emptiness test comes first so that [0] is not read from an empty result.
    EXPECT_TRUE(decodeOgg(cut).empty() || decodeOgg(cut)[0].size() < a.size());
}
