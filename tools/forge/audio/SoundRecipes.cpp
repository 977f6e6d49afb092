/*
 * Builds the game's sound effects from oscillators, noise, frequency modulation, struck partials
 * and vowel formants, one function to a sound. Small wrappers turn the in-place operations of
 * Synth.h into functions that return a buffer, so a recipe can be written as nested layers. On top
 * of them sit shared building blocks such as blast, clang and crackle, which the recipes mix at
 * chosen times and gains. The order of steps matters: a filter, envelope or distortion affects
 * only what has been mixed in before it. Seeds are fixed numbers or sums with the variant, so
 * changing one alters that sound's random detail.
 */
#include "SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace forge::audio::sfx {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Takes the base by value, so the caller's buffer is untouched and calls can nest. The gain
// applies to the layer alone. Mind the argument order: gain comes before the start time here, but
// after it in mixInto.
Samples with(Samples base, const Samples& layer, double gain, double at = 0.0)
{
    mixInto(base, layer, at, gain);
    return base;
}

Samples struck(Samples s, double attack, double decay)
{
    applyPercussive(s, attack, decay);
    return s;
}

// The default q of 0.707 is the usual setting for a filter with no resonant peak; recipes pass
// higher values where the cutoff itself should be heard.
Samples filtered(Samples s, FilterType type, const Curve& cutoff, double q = 0.707)
{
    filter(s, type, cutoff, q);
    return s;
}

// The crossfade is in seconds. Several callers render a round length plus the crossfade, such as
// 2.0 + 0.1 = 2.1 or 1.5 + 0.05 = 1.55, so change the two numbers together.
Samples looped(Samples s, double crossfade)
{
    makeLoop(s, crossfade);
    return s;
}

// Depth is a fraction of the pitch, not a number of hertz: 0.05 on 640 Hz swings between 608 and
// 672. The returned curve holds its own copy of the pitch curve, so it can outlive the argument.
Curve vibrato(Curve pitch, double rate, double depth)
{
    return [=](double t) { return pitch(t) * (1.0 + depth * std::sin(TWO_PI * rate * t)); };
}

// A shaped noise burst: the building block of hits, whooshes and crackles.
Samples burst(uint64_t seed, double seconds, FilterType type, const Curve& cutoff, double q, double decay)
{
    // The envelope comes after the filter, so it also shapes any ringing that a high q adds to the
    // noise.
    return struck(filtered(whiteNoise(seconds, seed), type, cutoff, q), 0.002, decay);
}

// A blast: a low-passed rumble whose brightness falls away, a sub-bass thump
// dropping in pitch and a sharp crack on top.
Samples blast(uint64_t seed, double seconds, double brightness, double thumpHz, double crack)
{
    // Three seeds in a row are used: seed for the brown noise, seed + 1 for the white noise and
    // seed + 2 for the crack. The little white noise gives the falling low-pass some high end to
    // take away.
    Samples body = with(brownNoise(seconds, seed), whiteNoise(seconds, seed + 1), 0.08);
    // The cutoff reaches 60 Hz after 70% of the length: a 1.4 s blast with brightness 4000 gets
    // there at 0.98 s.
    filter(body, FilterType::LowPass, glide(brightness, 60.0, seconds * 0.7), 0.9);
    applyPercussive(body, 0.004, seconds);
    // The thump falls to 40% of its starting pitch but not below 40 Hz. From 120 Hz it ends at 48;
    // from 70 Hz the result would be 28, so it stops at 40.
    Samples thump = oscillator(Wave::Sine, seconds * 0.5, glide(thumpHz, std::max(40.0, thumpHz * 0.4), seconds * 0.4));
    applyPercussive(thump, 0.002, seconds * 0.5);
    // The crack is 0.12 s long whatever the length asked for, so a shorter blast comes back longer
    // than its seconds argument. microgunFireLoop has to trim for this.
    Samples snap = burst(seed + 2, 0.12, FilterType::HighPass, constant(1800.0), 0.7, 0.1);
    Samples out = with(with(body, thump, 0.35), snap, 0.25 * crack);
    // Distorting the finished mix rather than each part makes the rumble, thump and crack saturate
    // together as one sound.
    distort(out, 1.6);
    return out;
}

// Struck metal: inharmonic partials of a plate, slightly detuned per seed.
Samples clang(uint64_t seed, double baseHz, double seconds, double brightness)
{
    static const double ratios[] = {1.0, 1.59, 2.14, 2.30, 2.65, 2.92, 3.16, 3.50, 4.15, 5.43};
    // Each partial draws its amplitude, decay and detune in that order from one generator. Adding,
    // removing or reordering a draw changes the later values and so the character of the clangs.
    Random random(seed);
    std::vector<Partial> partials;
    for (size_t i = 0; i < std::size(ratios); ++i) {
        // Brightness is raised to the partial's index, so values below 1 thin out the top. For
        // index 3, a brightness of 0.8 gives 0.512 and 0.4 gives only 0.064, before the random
        // factor.
        double amplitude = std::pow(brightness, static_cast<double>(i)) * random.range(0.6, 1.0);
        // Higher partials also die sooner, as in real metal: the divisor is 1 for the first and
        // 3.25 for the last.
        double decay = seconds * random.range(0.4, 1.0) / (1.0 + 0.25 * static_cast<double>(i));
        partials.push_back({ratios[i] * random.range(0.99, 1.01), amplitude, decay});
    }
    Samples out = modal(seconds, baseHz, partials);
    // A 30 ms noise click stands for the moment of contact; the partials alone would sound like a
    // bell with no striker.
    mixInto(out, burst(seed + 5, 0.03, FilterType::HighPass, constant(3000.0), 0.7, 0.02), 0.0, 0.6);
    return out;
}

// A cartoon voice: a buzzing saw shaped by three vowel formants.
Samples voice(double seconds, const Curve& pitch, double f1, double f2, double f3)
{
    // A saw contains every harmonic, so the formants find something to emphasise at whatever pitch
    // the curve gives.
    return formants(oscillator(Wave::Saw, seconds, pitch), f1, f2, f3);
}

// A short melodic figure: one note after another, each struck and ringing.
Samples melody(Wave wave, const std::vector<double>& notes, double step, double ring)
{
    // The buffer starts empty and grows as notes are mixed in, so the length is the last note's
    // start plus its ring: three notes with step 0.07 and ring 0.4 last 0.54 s. Notes are MIDI
    // numbers, and they overlap when ring exceeds step.
    Samples out;
    for (size_t i = 0; i < notes.size(); ++i) {
        Samples note = struck(oscillator(wave, ring, constant(midiToHz(notes[i]))), 0.004, ring);
        mixInto(out, note, step * static_cast<double>(i), 1.0);
    }
    return out;
}

// The length also sets the glide time, while decay shapes only the level, so the two can be tuned
// apart.
Samples sweep(Wave wave, double seconds, double fromHz, double toHz, double decay)
{
    return struck(oscillator(wave, seconds, glide(fromHz, toHz, seconds)), 0.002, decay);
}

// Many tiny high pings scattered in time: shards of glass or eggshell.
Samples shards(uint64_t seed, double seconds, int count, double lowHz, double highHz)
{
    Random random(seed);
    Samples out(static_cast<size_t>(sampleCount(seconds)), 0.0f);
    for (int i = 0; i < count; ++i) {
        // Squaring the random number crowds the pings towards the start: a draw of 0.5 lands at
        // 0.8 × 0.25 = 0.2 of the length. The factor 0.8 leaves the last fifth for ringing out.
        double at = seconds * 0.8 * std::pow(random.uniform(), 2.0);
        double hz = random.range(lowHz, highHz);
        double ring = random.range(0.04, 0.18);
        Samples ping = modal(ring, hz, {{1.0, 1.0, ring}, {2.32, 0.5, ring * 0.6}, {4.25, 0.25, ring * 0.4}});
        mixInto(out, ping, at, random.range(0.3, 1.0));
    }
    return out;
}

// Steady machine hum for the loops: a few harmonics, a wobble and hiss.
Samples hum(uint64_t seed, double seconds, double baseHz, double wobbleHz, double grit)
{
    // The sine layer below sits an octave down for a base of 110 Hz, at 55. For 73.4 Hz half would
    // be 36.7, so it doubles the base note instead.
    Samples out = oscillator(Wave::Saw, seconds, constant(baseHz));
    // The sub-octave only where it stays within what speakers can play.
    mixInto(out, oscillator(Wave::Sine, seconds, constant(baseHz >= 80.0 ? baseHz * 0.5 : baseHz)), 0.0, 0.8);
    mixInto(out, oscillator(Wave::Square, seconds, constant(baseHz * 1.505)), 0.0, 0.2);
    filter(out, FilterType::LowPass, constant(baseHz * 6.0), 1.2);
    applyTremolo(out, constant(wobbleHz), 0.4);
    // The hiss goes in after the low-pass and tremolo. Its band is centred at eight times the
    // base, above the low-pass at six times, so mixing it earlier would dull it and make it wobble
    // too.
    mixInto(out, filtered(whiteNoise(seconds, seed), FilterType::BandPass, constant(baseHz * 8.0), 1.0), 0.0, grit);
    return out;
}

Samples crackle(uint64_t seed, double seconds, double density, double hiss)
{
    Random random(seed);
    Samples out = filtered(whiteNoise(seconds, seed + 1), FilterType::HighPass, constant(2500.0));
    // The hiss is scaled before any spark is added, so this argument sets the background alone.
    scale(out, hiss);
    // Density is sparks per second, and the product is cut to a whole number: 2.1 s at 14 gives
    // 29.4, so 29 sparks.
    int count = static_cast<int>(seconds * density);
    for (int i = 0; i < count; ++i) {
        double length = random.range(0.003, 0.02);
        Samples spark = burst(seed + 10 + static_cast<uint64_t>(i), length, FilterType::HighPass,
                              constant(random.range(1500.0, 5000.0)), 0.8, length);
        // Taking the spark's own length off the range keeps it from running past the end. This
        // needs a sound longer than the longest spark, 0.02 s.
        mixInto(out, spark, random.range(0.0, seconds - length), random.range(0.4, 1.0));
    }
    return out;
}

} // namespace

// Returns a tenth of a second of zeros rather than an empty buffer, which encodeOgg would turn
// down.
Samples silence()
{
    return Samples(static_cast<size_t>(sampleCount(0.1)), 0.0f);
}

Samples mouseClick()
{
    Samples tick = burst(11, 0.03, FilterType::BandPass, constant(3200.0), 2.0, 0.02);
    return with(tick, sweep(Wave::Sine, 0.04, 1800.0, 1200.0, 0.03), 0.5);
}

// The tone rises from 350 to 1300 Hz while it dies, which the ear takes for a small cavity
// bursting; the short noise adds the snap.
Samples pop()
{
    return with(sweep(Wave::Sine, 0.09, 350.0, 1300.0, 0.08), burst(12, 0.02, FilterType::HighPass, constant(2000.0), 0.7, 0.01),
                0.3);
}

Samples explosionMissile()
{
    return blast(21, 1.4, 4000.0, 120.0, 1.0);
}

Samples explosionBoss()
{
    // Three blasts start at 0, 0.35 and 0.8 s, each mixed in lower than the one before, so the
    // boss goes up in a chain. The later ones end by 2.6 s, within the first one's 3.2. Reverb
    // comes last so that they share one space.
    Samples out = blast(22, 3.2, 3000.0, 70.0, 1.0);
    mixInto(out, blast(23, 2.2, 2500.0, 90.0, 0.6), 0.35, 0.8);
    mixInto(out, blast(24, 1.8, 3500.0, 110.0, 0.8), 0.8, 0.6);
    reverb(out, 0.8, 0.5, 0.35, 22);
    return out;
}

Samples explosionMedium()
{
    return blast(25, 1.0, 3200.0, 110.0, 0.8);
}

Samples explosionSmall()
{
    return blast(26, 0.55, 5000.0, 160.0, 1.0);
}

Samples explosionFeathers()
{
    Samples out = blast(27, 1.2, 2500.0, 100.0, 0.6);
    Samples flutter = filtered(whiteNoise(1.1, 28), FilterType::BandPass, ramp(2500.0, 1200.0, 1.1), 1.2);
    // A deep tremolo at 23 Hz chops the noise into wing-like beats. It is applied to the flutter
    // alone, leaving the blast underneath steady.
    applyTremolo(flutter, constant(23.0), 0.9);
    applyPercussive(flutter, 0.05, 1.1);
    return with(out, flutter, 0.8, 0.05);
}

Samples explosionPlayer()
{
    Samples out = blast(29, 1.8, 4500.0, 90.0, 1.0);
    mixInto(out, sweep(Wave::Saw, 0.9, 900.0, 60.0, 0.9), 0.0, 0.25);
    reverb(out, 0.6, 0.4, 0.3, 29);
    return out;
}

Samples explosionGlass()
{
    return with(blast(30, 1.0, 3000.0, 120.0, 0.7), glassShatter(true), 0.7, 0.02);
}

Samples explosionVexling()
{
    Samples out = blast(31, 0.9, 3000.0, 140.0, 0.6);
    // The modulation depth falls along with the pitch, so the alien warble starts rough and ends
    // close to a plain tone.
    Samples wobble = fm(0.8, glide(900.0, 120.0, 0.8), 1.41, ramp(6.0, 1.0, 0.8));
    applyPercussive(wobble, 0.005, 0.8);
    return with(out, wobble, 0.45);
}

Samples explosionMetalLarge()
{
    Samples out = blast(32, 1.8, 3000.0, 80.0, 0.9);
    mixInto(out, clang(33, 180.0, 1.6, 0.8), 0.0, 0.5);
    mixInto(out, clang(34, 260.0, 1.0, 0.7), 0.18, 0.35);
    return out;
}

Samples explosionMetal(int variant)
{
    // Variants are three seeds apart because blast uses three in a row: variant 1 takes 43 to 45
    // and variant 2 starts at 46.
    uint64_t seed = 40 + static_cast<uint64_t>(variant) * 3;
    Samples out = blast(seed, 1.0, 3500.0, 110.0 + 20.0 * variant, 0.8);
    return with(out, clang(seed + 1, 240.0 + 90.0 * variant, 0.9, 0.75), 0.45);
}

// The heavy version is longer, has 60 pings against 28, and adds a dull blast for weight.
// explosionGlass lays this heavy version over a larger blast.
Samples glassShatter(bool heavy)
{
    double seconds = heavy ? 1.1 : 0.6;
    Samples out = shards(heavy ? 51 : 52, seconds, heavy ? 60 : 28, 2500.0, 7500.0);
    Samples crash = burst(heavy ? 53 : 54, seconds, FilterType::HighPass, constant(4000.0), 0.7, seconds * 0.5);
    mixInto(out, crash, 0.0, heavy ? 0.5 : 0.3);
    if (heavy)
        mixInto(out, blast(55, 0.4, 1500.0, 120.0, 0.3), 0.0, 0.4);
    return out;
}

Samples featherImpact()
{
    Samples puff = burst(56, 0.18, FilterType::BandPass, glide(1800.0, 700.0, 0.18), 1.0, 0.16);
    return with(puff, sweep(Wave::Sine, 0.08, 300.0, 150.0, 0.07), 0.3);
}

Samples supernovaBlast()
{
    Samples out = blast(57, 4.0, 5000.0, 55.0, 1.0);
    // The two saws are close to a fifth apart, but 331 Hz instead of 330 sets the third harmonic
    // of one (660) against the second of the other (662), a slow beat of 2 Hz. The end pitches,
    // 110 and 164, keep the same 2 Hz gap.
    Samples shimmer = with(oscillator(Wave::Saw, 3.5, glide(220.0, 110.0, 3.5)),
                           oscillator(Wave::Saw, 3.5, glide(331.0, 164.0, 3.5)), 0.8);
    filter(shimmer, FilterType::LowPass, glide(6000.0, 400.0, 3.5), 2.0);
    applyAdsr(shimmer, 0.05, 0.5, 0.6, 2.8);
    mixInto(out, shimmer, 0.0, 0.25);
    reverb(out, 0.9, 0.4, 0.4, 57);
    return out;
}

Samples cannonFire()
{
    Samples out = blast(58, 2.4, 2200.0, 60.0, 1.0);
    mixInto(out, blast(59, 1.2, 6000.0, 140.0, 1.0), 0.0, 0.6);
    reverb(out, 0.85, 0.5, 0.4, 58);
    return out;
}

Samples gromletPluck(int variant)
{
    // A squeak of surprise, each creature a little different in pitch and vowel.
    static const double pitches[] = {520, 600, 460, 680, 560, 740};
    static const double vowels[][2] = {{700, 1200}, {500, 1700}, {800, 1300}, {400, 2000}, {650, 1100}, {550, 1500}};
    // Variants count from 1, since 0 would index before the tables. Beyond six they wrap, and
    // variant 7 repeats the voice of variant 1 with only the click's seed changed.
    int i = (variant - 1) % 6;
    double seconds = 0.16 + 0.02 * (variant % 3);
    double base = pitches[i];
    // The pitch arches up and back within the sound: from 520 Hz it peaks at 832 halfway through
    // and ends at 520 again.
    Curve pitch = [=](double t) { return base * (1.0 + 0.6 * std::sin(std::numbers::pi * t / seconds)); };
    Samples out = voice(seconds, pitch, vowels[i][0], vowels[i][1], 2800.0);
    applyAdsr(out, 0.01, 0.05, 0.8, 0.05);
    return with(out, burst(60 + static_cast<uint64_t>(variant), 0.03, FilterType::HighPass, constant(2500.0), 0.7, 0.02),
                0.3);
}

Samples gromletDie(int variant)
{
    // A falling wail; the vowel opens from "ee" to "ah".
    static const double pitches[] = {640, 560, 720, 500, 600, 680};
    int i = (variant - 1) % 6;
    double seconds = 0.45 + 0.05 * (variant % 3);
    // The formants stay fixed within one wail and move from variant to variant: from 450 and 1900
    // Hz for the first to 750 and 1500 for the sixth. The vibrato also quickens by 1 Hz per
    // variant.
    Samples out = voice(seconds, vibrato(glide(pitches[i], pitches[i] * 0.4, seconds), 9.0 + variant, 0.05),
                        450.0 + 60.0 * i, 1900.0 - 80.0 * i, 2900.0);
    applyAdsr(out, 0.01, 0.1, 0.8, 0.2);
    return out;
}

Samples chickDie(int variant)
{
    // A chick's peep: a quick rise and a longer fall, high and pure.
    double base = 2400.0 + 220.0 * variant;
    double seconds = 0.18 + 0.03 * (variant % 3);
    // The pitch climbs from 0.85 to 1.1 times the base in the first 30 ms, then falls away
    // exponentially. For variant 1, with a base of 2620 Hz, that is 2227 rising to 2882.
    Curve pitch = [=](double t) {
        double rise = std::min(1.0, t / 0.03);
        return base * (0.85 + 0.25 * rise) * std::pow(0.55, std::max(0.0, t - 0.03) / seconds);
    };
    Samples out = oscillator(Wave::Sine, seconds, pitch);
    mixInto(out, oscillator(Wave::Triangle, seconds, [=](double t) { return pitch(t) * 2.0; }), 0.0, 0.15);
    applyAdsr(out, 0.01, 0.05, 0.8, 0.08);
    // Even variants get a second, falling chirp. It starts where the first ends, so these sounds
    // are 0.1 s longer.
    if (variant % 2 == 0)
        mixInto(out, struck(oscillator(Wave::Sine, 0.1, glide(base * 1.1, base * 0.7, 0.1)), 0.005, 0.1), seconds, 0.7);
    return out;
}

Samples chickBossCry()
{
    Samples out = voice(1.3, vibrato(ramp(380.0, 520.0, 0.4), 7.0, 0.04), 750.0, 1200.0, 2600.0);
    // This curve shapes the level: full until 0.6 s, then down to 0.6 at 1.3 s, the end of the
    // cry. Its times depend on that length.
    Curve fall = [](double t) { return t < 0.6 ? 1.0 : std::pow(0.6, (t - 0.6) / 0.7); };
    applyCurve(out, fall);
    applyAdsr(out, 0.05, 0.2, 0.9, 0.4);
    // Distortion follows the envelopes, so the loud middle of the cry is driven harder than its
    // quiet ends.
    distort(out, 1.5);
    return out;
}

Samples chickBossDie()
{
    Samples out = voice(2.2, vibrato(glide(520.0, 110.0, 2.2), 6.0, 0.06), 800.0, 1150.0, 2500.0);
    applyAdsr(out, 0.05, 0.3, 0.85, 1.0);
    distort(out, 1.5);
    reverb(out, 0.6, 0.5, 0.25, 61);
    return out;
}

Samples ricochet(int variant)
{
    // Higher variants whine lower: variant 1 falls from 3000 to 1350 Hz, variant 2 starts at 2600.
    double from = 3400.0 - 400.0 * variant;
    Samples whine = sweep(Wave::Sine, 0.45, from, from * 0.45, 0.4);
    mixInto(whine, sweep(Wave::Triangle, 0.3, from * 1.5, from * 0.8, 0.25), 0.0, 0.2);
    return with(whine, burst(70 + static_cast<uint64_t>(variant), 0.04, FilterType::HighPass, constant(2000.0), 0.7, 0.03),
                0.7);
}

Samples rock(int variant)
{
    // Variants are two seeds apart because two noise bursts are used, so neighbouring rocks share
    // no noise.
    uint64_t seed = 80 + static_cast<uint64_t>(variant) * 2;
    Samples thud = burst(seed, 0.35, FilterType::LowPass, glide(900.0 + 150.0 * variant, 150.0, 0.3), 1.2, 0.3);
    mixInto(thud, burst(seed + 1, 0.12, FilterType::BandPass, constant(1800.0 + 300.0 * variant), 1.5, 0.1), 0.0, 0.5);
    mixInto(thud, sweep(Wave::Sine, 0.2, 120.0, 60.0, 0.2), 0.0, 0.5);
    return thud;
}

Samples yolkCrack(int variant)
{
    Random random(90 + static_cast<uint64_t>(variant));
    Samples out(static_cast<size_t>(sampleCount(0.3)), 0.0f);
    // Higher variants crack more often, with 3 + variant snaps. Their seeds are spaced ten apart,
    // which keeps variants distinct while there are at most ten snaps.
    for (int i = 0; i < 3 + variant; ++i) {
        Samples snap = burst(100 + static_cast<uint64_t>(10 * variant + i), 0.02, FilterType::BandPass,
                             constant(random.range(1500.0, 4000.0)), 2.0, 0.015);
        mixInto(out, snap, random.range(0.0, 0.12), random.range(0.5, 1.0));
    }
    Samples squelch = struck(fm(0.22, glide(300.0, 160.0, 0.22), 1.5, constant(2.0)), 0.01, 0.2);
    return with(out, squelch, 0.4, 0.03);
}

Samples impactMetal1()
{
    return clang(110, 420.0, 0.7, 0.8);
}

Samples impactMetal2(int variant)
{
    return clang(111 + static_cast<uint64_t>(variant), 520.0 + 70.0 * variant, 0.4, 0.7);
}

Samples impactIron(int variant)
{
    Samples out = clang(120 + static_cast<uint64_t>(variant), 150.0 + 25.0 * variant, 0.45, 0.55);
    // The low-pass dulls the ring first; the thud is added afterwards and keeps its full weight.
    filter(out, FilterType::LowPass, constant(2500.0));
    return with(out, sweep(Wave::Sine, 0.15, 140.0, 70.0, 0.15), 0.5);
}

Samples eatSmall(int variant)
{
    // Two or three quick crunchy bites.
    Samples out;
    // Odd variants take three bites and even ones two. Bites are 0.07 s long and start 0.09 s
    // apart, leaving a short gap between them.
    int bites = 2 + variant % 2;
    for (int i = 0; i < bites; ++i) {
        Samples bite = burst(130 + static_cast<uint64_t>(10 * variant + i), 0.07, FilterType::BandPass,
                             constant(1400.0 + 300.0 * variant + 200.0 * i), 1.5, 0.06);
        mixInto(out, bite, 0.09 * i, 1.0);
    }
    return out;
}

Samples eatLarge(int variant)
{
    Samples out;
    for (int i = 0; i < 4; ++i) {
        Samples bite = burst(150 + static_cast<uint64_t>(10 * variant + i), 0.1, FilterType::BandPass,
                             constant(900.0 + 250.0 * variant + 150.0 * (i % 2)), 1.2, 0.09);
        mixInto(bite, sweep(Wave::Sine, 0.06, 220.0, 120.0, 0.06), 0.0, 0.4);
        mixInto(out, bite, 0.12 * i, 1.0);
    }
    return out;
}

Samples eatHuge()
{
    Samples out = eatLarge(1);
    // The parts are timed to follow one another: the last of eatLarge's bites ends at 0.46 s, the
    // gulp runs from 0.5 to 0.8, and the jingle starts at 0.8. Changing the bite spacing means
    // moving these too.
    Samples gulp = struck(oscillator(Wave::Sine, 0.3, [](double t) { return 180.0 + 500.0 * t; }), 0.02, 0.3);
    mixInto(out, gulp, 0.5, 0.8);
    mixInto(out, melody(Wave::Triangle, {72, 76, 79, 84}, 0.06, 0.25), 0.8, 0.35);
    return out;
}

Samples eggShellCrack()
{
    Samples out = shards(160, 0.25, 6, 1500.0, 3500.0);
    return with(out, burst(161, 0.05, FilterType::BandPass, constant(2500.0), 2.0, 0.04), 1.0);
}

Samples eggShellBreak()
{
    // Opens with the same crack as eggShellCrack, so the break sounds like the crack carried
    // through; the extra shards follow within 0.04 s.
    Samples out = eggShellCrack();
    mixInto(out, shards(162, 0.45, 16, 1800.0, 4500.0), 0.04, 0.8);
    mixInto(out, burst(163, 0.3, FilterType::BandPass, glide(2000.0, 800.0, 0.3), 1.0, 0.25), 0.02, 0.4);
    return out;
}

Samples bubblePop()
{
    return with(sweep(Wave::Sine, 0.08, 600.0, 2200.0, 0.07), burst(170, 0.015, FilterType::HighPass, constant(3000.0), 0.7, 0.01),
                0.4);
}

Samples bubbleGlop()
{
    Samples out = oscillator(Wave::Sine, 0.3, vibrato(glide(260.0, 420.0, 0.3), 14.0, 0.15));
    applyAdsr(out, 0.02, 0.1, 0.6, 0.15);
    return out;
}

Samples eggDrop()
{
    return with(sweep(Wave::Sine, 0.25, 1200.0, 500.0, 0.22), sweep(Wave::Triangle, 0.25, 2400.0, 1000.0, 0.15), 0.15);
}

Samples eggBreak()
{
    Samples splat = burst(180, 0.3, FilterType::LowPass, glide(3000.0, 300.0, 0.25), 1.5, 0.25);
    // Only five low pings are used, so the shell is a detail in a wet sound and not a shatter.
    mixInto(splat, shards(181, 0.2, 5, 1500.0, 3000.0), 0.0, 0.6);
    return with(splat, struck(fm(0.2, glide(250.0, 120.0, 0.2), 1.3, constant(3.0)), 0.005, 0.2), 0.4);
}

Samples droppings()
{
    Samples plop = struck(oscillator(Wave::Sine, 0.15, glide(500.0, 140.0, 0.12)), 0.003, 0.14);
    return with(plop, burst(182, 0.08, FilterType::LowPass, constant(1500.0), 1.0, 0.06), 0.5);
}

Samples eggSplat()
{
    // The splat of an egg flying past: its pitch drops as it goes.
    Samples out = eggBreak();
    Samples pass = oscillator(Wave::Triangle, 0.5, glide(900.0, 450.0, 0.5));
    applyAdsr(pass, 0.2, 0.1, 0.8, 0.2);
    mixInto(out, pass, 0.0, 0.25);
    return out;
}

Samples engineUfo(bool damaged)
{
    Samples out = hum(damaged ? 191 : 190, 2.1, 110.0, damaged ? 7.0 : 4.0, 0.15);
    mixInto(out, oscillator(Wave::Sine, 2.1, vibrato(constant(880.0), 2.0, 0.02)), 0.0, 0.12);
    if (damaged) {
        Samples cough = crackle(192, 2.1, 14.0, 0.05);
        // This second, slower tremolo makes the damaged engine falter. It comes before the crackle
        // is mixed in, so the sparks keep an even level.
        applyTremolo(out, constant(3.0), 0.6);
        mixInto(out, cough, 0.0, 0.5);
    }
    return looped(out, 0.1);
}

Samples engineSputter()
{
    Samples out;
    for (int i = 0; i < 5; ++i) {
        Samples cough = blast(200 + static_cast<uint64_t>(i), 0.12, 1500.0, 90.0, 0.3);
        // Odd coughs come 0.02 s late, giving starts of 0, 0.12, 0.2, 0.32 and 0.4, so the engine
        // misfires unevenly. The gain drops from 1.0 to 0.4 as it gives up.
        mixInto(out, cough, 0.1 * i + 0.02 * (i % 2), 1.0 - 0.15 * i);
    }
    return out;
}

Samples engineChef()
{
    Samples out = hum(210, 2.05, 73.4, 4.0, 0.25);
    Samples chug = filtered(brownNoise(2.05, 211), FilterType::LowPass, constant(400.0));
    // The chug beats at 8 Hz, twice the hum's 4 Hz wobble, so the two stay in step.
    applyTremolo(chug, constant(8.0), 0.9);
    return looped(with(out, chug, 1.5), 0.05);
}

Samples engineCrab()
{
    Samples out = hum(212, 2.05, 55.0, 2.0, 0.2);
    // The vibrato carries the servo between 297 and 363 Hz once a second, half the rate of the
    // hum's wobble.
    Samples servo = oscillator(Wave::Square, 2.05, vibrato(constant(330.0), 1.0, 0.1));
    filter(servo, FilterType::BandPass, constant(900.0), 2.0);
    return looped(with(out, servo, 0.2), 0.05);
}

Samples beam(int kind)
{
    // 1 gold taper beam, 2 blue taper beam, 3 broad electric arc, 4 electro and ring beams.
    double seconds = 1.55;
    Samples out;
    // Kind 4 shares the default branch with any other number, so an unknown kind still gives a
    // sound. In kind 1, saws at 196 and 198 Hz beat twice a second.
    switch (kind) {
    case 1:
        out = with(oscillator(Wave::Saw, seconds, constant(196.0)), oscillator(Wave::Saw, seconds, constant(198.0)), 1.0);
        filter(out, FilterType::LowPass, constant(2200.0), 1.5);
        applyTremolo(out, constant(20.0), 0.3);
        break;
    case 2:
        out = with(oscillator(Wave::Sine, seconds, constant(330.0)), oscillator(Wave::Sine, seconds, constant(494.0)), 0.6);
        mixInto(out, fm(seconds, constant(660.0), 2.0, constant(1.5)), 0.0, 0.3);
        applyTremolo(out, constant(12.0), 0.3);
        break;
    case 3:
        out = filtered(oscillator(Wave::Saw, seconds, constant(60.0)), FilterType::LowPass, constant(1500.0));
        mixInto(out, crackle(220, seconds, 60.0, 0.15), 0.0, 0.8);
        break;
    default:
        // The modulation depth swings between 0.5 and 3.5 four times a second, which makes the
        // tone pulse from smooth to harsh without changing pitch.
        out = fm(seconds, constant(147.0), 3.0, [](double t) { return 2.0 + 1.5 * std::sin(TWO_PI * 4.0 * t); });
        mixInto(out, oscillator(Wave::Square, seconds, constant(73.5)), 0.0, 0.25);
        filter(out, FilterType::LowPass, constant(3000.0));
        break;
    }
    return looped(out, 0.05);
}

Samples zap(int kind)
{
    // Kind 1 and any unlisted number get the bugle zap at the bottom. Its sweep enters 0.08 s in,
    // so the stab is heard first.
    switch (kind) {
    case 2:
        return with(sweep(Wave::Square, 0.3, 1600.0, 200.0, 0.28), sweep(Wave::Saw, 0.3, 1610.0, 205.0, 0.25), 0.5);
    case 3:
        return with(sweep(Wave::Saw, 0.22, 2400.0, 500.0, 0.2), crackle(230, 0.15, 60.0, 0.1), 0.4);
    case 4:
        return sweep(Wave::Square, 0.18, 1200.0, 350.0, 0.17);
    case 5:
        return with(sweep(Wave::Triangle, 0.25, 900.0, 1800.0, 0.22), sweep(Wave::Square, 0.25, 450.0, 900.0, 0.2), 0.3);
    case 6:
        return struck(fm(0.3, glide(1800.0, 300.0, 0.3), 0.5, ramp(4.0, 0.5, 0.3)), 0.002, 0.28);
    default: {
        // A zap with a bugle's brassy stab in front.
        Samples stab = voice(0.2, constant(midiToHz(67)), 900.0, 1400.0, 2600.0);
        applyAdsr(stab, 0.01, 0.05, 0.7, 0.08);
        return with(stab, sweep(Wave::Saw, 0.3, 1400.0, 300.0, 0.28), 0.6, 0.08);
    }
    }
}

Samples zapVexling()
{
    // The pitch rises as the modulation depth falls to zero, so a rough start clears into a pure
    // high tone.
    Samples out = fm(0.3, glide(700.0, 1800.0, 0.3), 1.5, ramp(5.0, 0.0, 0.3));
    applyPercussive(out, 0.004, 0.3);
    return out;
}

Samples chargeWarning()
{
    Samples out = oscillator(Wave::Square, 1.0, glide(220.0, 880.0, 1.0));
    filter(out, FilterType::LowPass, constant(2500.0));
    // The pulses quicken from 6 to 24 a second while the pitch climbs two octaves, so both warn
    // that time is running out.
    applyTremolo(out, ramp(6.0, 24.0, 1.0), 0.8);
    applyAdsr(out, 0.05, 0.1, 0.9, 0.1);
    return out;
}

Samples electricSpark(int variant)
{
    // Density grows by 40 with each variant: variant 1 has 130 sparks a second, or 45 in 0.35 s.
    Samples out = crackle(240 + static_cast<uint64_t>(variant), 0.35, 90.0 + 40.0 * variant, 0.2);
    applyPercussive(out, 0.002, 0.35);
    mixInto(out, struck(oscillator(Wave::Saw, 0.2, constant(120.0)), 0.002, 0.15), 0.0, 0.3);
    return out;
}

Samples rubberSqueak(int variant)
{
    // Variant 1 is the lower squeak, and any other number gives the higher one.
    double base = variant == 1 ? 900.0 : 1150.0;
    Samples out = oscillator(Wave::Triangle, 0.2, vibrato(glide(base, base * 1.4, 0.2), 30.0, 0.06));
    filter(out, FilterType::BandPass, constant(base * 1.6), 1.0);
    applyAdsr(out, 0.02, 0.05, 0.8, 0.08);
    return out;
}

Samples footballKick()
{
    return with(sweep(Wave::Sine, 0.18, 180.0, 70.0, 0.16), burst(250, 0.05, FilterType::BandPass, constant(1500.0), 1.0, 0.04),
                1.0);
}

Samples swish()
{
    // The filter centre and the level both follow half a sine, so the whoosh is brightest, at 3600
    // Hz, and loudest together at its midpoint, and silent at both ends. The 0.35 appears in the
    // length and in both curves and must agree.
    Samples out = filtered(whiteNoise(0.35, 251), FilterType::BandPass,
                           [](double t) { return 600.0 + 3000.0 * std::sin(std::numbers::pi * t / 0.35); }, 2.0);
    applyCurve(out, [](double t) { return std::sin(std::numbers::pi * t / 0.35); });
    return out;
}

Samples machinegun()
{
    return with(blast(260, 0.14, 6000.0, 180.0, 1.0), sweep(Wave::Square, 0.05, 800.0, 200.0, 0.05), 0.2);
}

Samples gatling()
{
    return with(burst(261, 0.09, FilterType::BandPass, constant(2500.0), 1.0, 0.08), sweep(Wave::Sine, 0.06, 300.0, 120.0, 0.06),
                0.6);
}

Samples bulletZadIzav()
{
    Samples pew = sweep(Wave::Square, 0.16, 2200.0, 500.0, 0.15);
    filter(pew, FilterType::LowPass, constant(4000.0));
    return with(pew, burst(262, 0.03, FilterType::HighPass, constant(3000.0), 0.7, 0.02), 0.4);
}

Samples defaultWeapon()
{
    // The ion gun: the sound heard most in the game, so a short, soft "pew".
    Samples pew = with(sweep(Wave::Square, 0.17, 1300.0, 320.0, 0.16), sweep(Wave::Sine, 0.17, 2600.0, 640.0, 0.1), 0.3);
    filter(pew, FilterType::LowPass, glide(5000.0, 1200.0, 0.17));
    return pew;
}

Samples greenWeapon()
{
    Samples out = with(sweep(Wave::Saw, 0.25, 700.0, 180.0, 0.24), sweep(Wave::Saw, 0.25, 707.0, 182.0, 0.24), 1.0);
    // The high q makes the falling cutoff audible as a squelch over the two saws, which are
    // detuned by about 1% to thicken them.
    filter(out, FilterType::LowPass, glide(4000.0, 500.0, 0.25), 3.0);
    return out;
}

Samples laserWeapon()
{
    Samples out = with(oscillator(Wave::Saw, 0.4, glide(1800.0, 1500.0, 0.4)), oscillator(Wave::Square, 0.4, constant(902.0)), 0.4);
    filter(out, FilterType::BandPass, constant(2000.0), 1.5);
    applyAdsr(out, 0.005, 0.08, 0.6, 0.2);
    return out;
}

Samples forkWeapon()
{
    // A sword drawn through the air: a ringing blade over a whoosh.
    Samples out = swish();
    // The blade enters 0.08 s into the whoosh and rings on after it has ended at 0.35 s.
    mixInto(out, clang(270, 1400.0, 0.5, 0.6), 0.08, 0.5);
    return out;
}

Samples swarmWeapon()
{
    Samples fizz = filtered(whiteNoise(0.35, 271), FilterType::BandPass, glide(800.0, 4000.0, 0.35), 1.5);
    applyAdsr(fizz, 0.01, 0.1, 0.7, 0.2);
    return with(fizz, sweep(Wave::Square, 0.2, 500.0, 1500.0, 0.18), 0.25);
}

Samples switchWeapon()
{
    // Robotic chatter: a few square-wave blips on random pitches.
    Random random(272);
    Samples out;
    for (int i = 0; i < 5; ++i) {
        // Each blip lasts 0.06 s and starts 0.065 s after the last, so a 5 ms gap keeps them
        // apart.
        Samples blip = struck(oscillator(Wave::Square, 0.06, constant(random.range(500.0, 1500.0))), 0.002, 0.06);
        mixInto(out, blip, 0.065 * i, 1.0);
    }
    filter(out, FilterType::LowPass, constant(3500.0));
    return out;
}

Samples powerupWeapon()
{
    Samples out = melody(Wave::Square, {60, 64, 67, 72, 76, 79, 84}, 0.05, 0.2);
    filter(out, FilterType::LowPass, constant(4500.0));
    // The sweep is as long as the run of notes: six steps of 0.05 plus a ring of 0.2 make 0.5 s.
    mixInto(out, sweep(Wave::Sine, 0.5, 300.0, 1600.0, 0.5), 0.0, 0.3);
    return out;
}

Samples lightning(bool hit)
{
    // On a hit the sparks come twice as densely and the hiss is about twice as loud, while the 100
    // Hz buzz stays the same, so both states sound like one weapon.
    Samples out = crackle(hit ? 281 : 280, 1.2, hit ? 180.0 : 90.0, hit ? 0.25 : 0.12);
    mixInto(out, filtered(oscillator(Wave::Saw, 1.2, constant(100.0)), FilterType::LowPass, constant(900.0)), 0.0, 0.3);
    if (hit)
        mixInto(out, filtered(whiteNoise(1.2, 282), FilterType::HighPass, constant(5000.0)), 0.0, 0.15);
    return looped(out, 0.05);
}

Samples plasma(bool hit)
{
    // A hit doubles the modulation depth but keeps the pitch, so the beam turns harsher without
    // changing note.
    Samples out = fm(1.2, vibrato(constant(220.0), 5.0, 0.03), 1.5, constant(hit ? 3.0 : 1.5));
    mixInto(out, oscillator(Wave::Sine, 1.2, constant(110.0)), 0.0, 0.6);
    if (hit)
        mixInto(out, filtered(whiteNoise(1.2, 283), FilterType::BandPass, constant(3500.0), 1.0), 0.0, 0.3);
    return looped(out, 0.05);
}

Samples crazyBeam(bool hit)
{
    // The pitch swings between 150 and 450 Hz exactly twice for each swing of the modulation
    // depth, 3.2 Hz against 1.6, so the warble has a regular pattern.
    Samples out = fm(1.25, [](double t) { return 300.0 + 150.0 * std::sin(TWO_PI * 3.2 * t); }, 2.5,
                     [](double t) { return 2.5 + 2.0 * std::sin(TWO_PI * 1.6 * t); });
    if (hit)
        mixInto(out, crackle(284, 1.25, 120.0, 0.15), 0.0, 0.6);
    return looped(out, 0.05);
}

Samples satelliteInstall()
{
    Samples out = with(clang(290, 700.0, 0.25, 0.6), burst(291, 0.08, FilterType::LowPass, constant(800.0), 1.0, 0.07), 0.8);
    mixInto(out, melody(Wave::Sine, {84, 91}, 0.08, 0.15), 0.2, 0.4);
    return out;
}

Samples microgunSpin(bool up)
{
    double seconds = up ? 0.6 : 0.8;
    // The spin-up ends at 600 Hz, where the spin-down starts and where the whine inside
    // microgunFireLoop sits. Keep the three pitches equal or the joins will be heard.
    Samples out = oscillator(Wave::Saw, seconds, up ? glide(80.0, 600.0, seconds) : glide(600.0, 60.0, seconds));
    filter(out, FilterType::LowPass, constant(2500.0));
    applyTremolo(out, up ? ramp(10.0, 40.0, seconds) : ramp(40.0, 8.0, seconds), 0.5);
    // Spinning up ends almost at once, leaving the firing loop to take over, while spinning down
    // fades over 0.4 s.
    applyAdsr(out, 0.02, 0.05, 0.9, up ? 0.03 : 0.4);
    return out;
}

Samples microgunFireLoop()
{
    // Twenty rounds a second; the loop holds a whole number of them.
    Samples out(static_cast<size_t>(sampleCount(0.5)), 0.0f);
    // The rounds rotate through three seeds, so neighbouring shots differ slightly.
    for (int i = 0; i < 10; ++i)
        mixInto(out, blast(300 + static_cast<uint64_t>(i % 3), 0.05, 7000.0, 200.0, 1.0), 0.05 * i, 1.0);
    // The last round starts at 0.45 s and its 0.12 s crack runs past the end, so the tail is cut
    // to keep exactly ten rounds in the loop. The whine below fits 300 whole cycles into the half
    // second, so it needs no crossfade.
    out.resize(static_cast<size_t>(sampleCount(0.5)));
    mixInto(out, filtered(oscillator(Wave::Saw, 0.5, constant(600.0)), FilterType::LowPass, constant(1500.0)), 0.0, 0.05);
    return out;
}

Samples rocketFire()
{
    Samples whoosh = filtered(whiteNoise(0.6, 310), FilterType::BandPass, glide(600.0, 2500.0, 0.6), 1.2);
    applyAdsr(whoosh, 0.01, 0.2, 0.5, 0.3);
    return with(whoosh, blast(311, 0.3, 3000.0, 120.0, 0.6), 0.6);
}

Samples flamethrowerFire()
{
    Samples roar = filtered(brownNoise(0.45, 312), FilterType::LowPass, glide(3000.0, 900.0, 0.45), 1.0);
    mixInto(roar, filtered(whiteNoise(0.45, 313), FilterType::BandPass, constant(1800.0), 0.8), 0.0, 0.1);
    applyAdsr(roar, 0.02, 0.1, 0.7, 0.2);
    return roar;
}

Samples flamethrowerFireLoop()
{
    // The cutoff is constant here, unlike the sweep in flamethrowerFire, because a moving one
    // would jump each time the loop came round.
    Samples roar = filtered(brownNoise(1.1, 314), FilterType::LowPass, constant(1400.0), 1.0);
    mixInto(roar, filtered(whiteNoise(1.1, 315), FilterType::BandPass, constant(1800.0), 0.8), 0.0, 0.08);
    applyTremolo(roar, constant(10.0), 0.3);
    return looped(roar, 0.1);
}

Samples fluGunFire()
{
    return struck(fm(0.25, glide(260.0, 520.0, 0.25), 1.01, ramp(4.0, 0.5, 0.25)), 0.005, 0.22);
}

Samples fluGunFireLoop()
{
    Random random(316);
    Samples out(static_cast<size_t>(sampleCount(1.1)), 0.0f);
    for (int i = 0; i < 14; ++i) {
        double hz = random.range(200.0, 500.0);
        Samples bubble = struck(oscillator(Wave::Sine, 0.1, glide(hz, hz * 1.8, 0.1)), 0.005, 0.09);
        mixInto(out, bubble, random.range(0.0, 1.0), random.range(0.5, 1.0));
    }
    // Bubbles start by 1.0 s and last 0.1 s, so this fixes the length at 1.1 s without losing any
    // of them.
    out.resize(static_cast<size_t>(sampleCount(1.1)));
    mixInto(out, filtered(brownNoise(1.1, 317), FilterType::LowPass, constant(500.0)), 0.0, 0.3);
    return looped(out, 0.1);
}

Samples fluGlop()
{
    Samples glop = struck(fm(0.3, glide(400.0, 150.0, 0.3), 1.3, constant(3.0)), 0.005, 0.28);
    return with(glop, burst(318, 0.2, FilterType::LowPass, glide(2500.0, 300.0, 0.2), 1.2, 0.18), 0.5);
}

Samples missileLaunch()
{
    // The rising band suggests something speeding away. extraMissile mixes this launch under its
    // jingle, so changes here are heard there too.
    Samples whoosh = filtered(whiteNoise(0.7, 320), FilterType::BandPass, glide(400.0, 3000.0, 0.7), 1.0);
    applyAdsr(whoosh, 0.02, 0.2, 0.6, 0.35);
    return with(whoosh, blast(321, 0.25, 2500.0, 100.0, 0.4), 0.5);
}

Samples superMine()
{
    Samples wub = oscillator(Wave::Saw, 1.0, glide(160.0, 50.0, 1.0));
    // The cutoff swings between 300 and 1800 Hz six times a second, and the q of 4 turns that
    // movement into the wub.
    filter(wub, FilterType::LowPass, [](double t) { return 300.0 + 1500.0 * (0.5 + 0.5 * std::sin(TWO_PI * 6.0 * t)); }, 4.0);
    applyAdsr(wub, 0.02, 0.2, 0.8, 0.4);
    return with(wub, sweep(Wave::Sine, 0.8, 1500.0, 200.0, 0.7), 0.2);
}

Samples extraLife()
{
    Samples out = melody(Wave::Square, {72, 76, 79, 84, 79, 84, 88}, 0.09, 0.3);
    filter(out, FilterType::LowPass, constant(5000.0));
    // The bass steps at 0.18 s against the tune's 0.09, so its four notes fall under every other
    // note of the seven and both lines start their last note at 0.54 s.
    mixInto(out, melody(Wave::Triangle, {48, 52, 55, 60}, 0.18, 0.4), 0.0, 0.5);
    return out;
}

Samples extraMissile()
{
    Samples out = melody(Wave::Square, {67, 74, 79}, 0.08, 0.25);
    filter(out, FilterType::LowPass, constant(4000.0));
    return with(out, missileLaunch(), 0.3, 0.12);
}

Samples keyCollect()
{
    Samples out = melody(Wave::Sine, {88, 91, 96}, 0.07, 0.4);
    // The clang is tuned to the last note, 96, and starts with it at 2 × 0.07 = 0.14 s, giving
    // that note a metallic edge.
    mixInto(out, clang(330, midiToHz(96), 0.5, 0.4), 0.14, 0.3);
    return out;
}

Samples coin()
{
    // The classic two-note coin: a short B, then a ringing E a fourth above.
    Samples out = struck(oscillator(Wave::Square, 0.07, constant(midiToHz(83))), 0.002, 0.3);
    mixInto(out, struck(oscillator(Wave::Square, 0.3, constant(midiToHz(88))), 0.002, 0.3), 0.07, 1.0);
    filter(out, FilterType::LowPass, constant(6000.0));
    return out;
}

Samples vanish()
{
    // The falling notes and the falling noise band move down together, which suggests something
    // shrinking out of sight.
    Samples sparkle = melody(Wave::Sine, {96, 91, 88, 84, 79, 76}, 0.05, 0.25);
    Samples swoosh = filtered(whiteNoise(0.6, 331), FilterType::BandPass, glide(5000.0, 800.0, 0.6), 2.0);
    applyAdsr(swoosh, 0.05, 0.1, 0.6, 0.4);
    return with(sparkle, swoosh, 0.5);
}

Samples messageBeep()
{
    return melody(Wave::Sine, {81, 88}, 0.09, 0.12);
}

Samples bonusBeep()
{
    Samples out = melody(Wave::Square, {76, 83}, 0.07, 0.15);
    filter(out, FilterType::LowPass, constant(4000.0));
    return out;
}

Samples speechBeep(int voice)
{
    // Chatter blips: the hero higher and quicker, the companion lower.
    Random random(340 + static_cast<uint64_t>(voice));
    std::vector<double> notes;
    double base = voice == 1 ? 79.0 : 67.0;
    for (int i = 0; i < 3; ++i)
        notes.push_back(base + std::round(random.range(-3.0, 4.0)));
    Samples out = melody(voice == 1 ? Wave::Square : Wave::Triangle, notes, voice == 1 ? 0.045 : 0.06, 0.05);
    filter(out, FilterType::LowPass, constant(3500.0));
    return out;
}

Samples overheatBeep()
{
    // The gun has cooled down: a bright rising pair.
    return melody(Wave::Sine, {84, 91}, 0.1, 0.1);
}

Samples negativeBeep()
{
    // The tones are about a semitone apart, and their 13 Hz beating gives the sour sound of a
    // refusal.
    Samples out = with(oscillator(Wave::Square, 0.3, constant(220.0)), oscillator(Wave::Square, 0.3, constant(233.0)), 1.0);
    filter(out, FilterType::LowPass, constant(1800.0));
    applyAdsr(out, 0.005, 0.05, 0.8, 0.05);
    return out;
}

Samples overheat()
{
    // The alarm switches between 880 and 660 Hz every 0.125 s, two full rounds in its half second.
    // The steam starts at 0.1 s and hisses on until 0.9.
    Samples alarm = oscillator(Wave::Square, 0.5, [](double t) { return std::fmod(t, 0.25) < 0.125 ? 880.0 : 660.0; });
    filter(alarm, FilterType::LowPass, constant(3000.0));
    applyAdsr(alarm, 0.005, 0.05, 0.8, 0.05);
    Samples steam = filtered(whiteNoise(0.8, 350), FilterType::HighPass, constant(3000.0));
    applyAdsr(steam, 0.05, 0.2, 0.5, 0.4);
    return with(alarm, steam, 0.4, 0.1);
}

Samples hyperspaceEngine()
{
    // Spools up over the seven seconds before the jump.
    double seconds = 6.8;
    // The two saws drift apart as they climb, so their beating quickens from 0.5 to 5 Hz along
    // with the pitch.
    Samples whine = with(oscillator(Wave::Saw, seconds, glide(55.0, 440.0, seconds)),
                         oscillator(Wave::Saw, seconds, glide(55.5, 445.0, seconds)), 1.0);
    filter(whine, FilterType::LowPass, glide(300.0, 5000.0, seconds), 2.0);
    Samples air = filtered(whiteNoise(seconds, 360), FilterType::BandPass, glide(300.0, 4000.0, seconds), 1.0);
    mixInto(whine, air, 0.0, 0.6);
    // The level grows from 0.2 to 1.0 over the whole length. The fades come after it, since the
    // curve alone would start and stop abruptly.
    applyCurve(whine, [=](double t) { return 0.2 + 0.8 * t / seconds; });
    applyFades(whine, 0.3, 0.4);
    return whine;
}

Samples hyperspaceEngineStop()
{
    // Pitches, cutoff and noise band start at the values where hyperspaceEngine ends, so the
    // wind-down sounds like the same machine.
    Samples out = with(oscillator(Wave::Saw, 1.6, glide(440.0, 50.0, 1.6)), oscillator(Wave::Saw, 1.6, glide(445.0, 50.5, 1.6)), 1.0);
    filter(out, FilterType::LowPass, glide(5000.0, 200.0, 1.6), 2.0);
    Samples air = filtered(whiteNoise(1.6, 361), FilterType::BandPass, glide(4000.0, 300.0, 1.6), 1.0);
    mixInto(out, air, 0.0, 0.6);
    applyPercussive(out, 0.01, 1.6);
    return out;
}

Samples portal(bool appear)
{
    double seconds = appear ? 1.6 : 1.2;
    // Opening sweeps up and closing sweeps down, in the swirl and the shimmer alike, so the
    // direction tells the player which is happening.
    Samples swirl = fm(seconds, appear ? glide(110.0, 440.0, seconds) : glide(440.0, 80.0, seconds), 1.5,
                       [](double t) { return 2.0 + 1.5 * std::sin(TWO_PI * 5.0 * t); });
    Samples shimmer = filtered(whiteNoise(seconds, appear ? 370 : 371), FilterType::BandPass,
                               appear ? glide(800.0, 6000.0, seconds) : glide(6000.0, 600.0, seconds), 3.0);
    mixInto(swirl, shimmer, 0.0, 0.8);
    if (appear)
        applyAdsr(swirl, 0.3, 0.3, 0.8, 0.5);
    else
        applyAdsr(swirl, 0.02, 0.3, 0.7, 0.7);
    // Reverb follows the envelope, so the echoes can ring on after the swirl itself has faded.
    reverb(swirl, 0.7, 0.5, 0.3, appear ? 370 : 371);
    return swirl;
}

Samples skid()
{
    Samples squeal = oscillator(Wave::Saw, 2.4, vibrato(glide(900.0, 600.0, 2.4), 13.0, 0.03));
    // The narrow band at 1800 Hz favours the squeal's second and third harmonics over its 900 to
    // 600 Hz fundamental, which makes it shrill.
    filter(squeal, FilterType::BandPass, constant(1800.0), 3.0);
    Samples scrape = filtered(whiteNoise(2.4, 380), FilterType::BandPass, constant(2500.0), 1.0);
    mixInto(squeal, scrape, 0.0, 0.5);
    applyAdsr(squeal, 0.05, 0.3, 0.8, 1.2);
    return squeal;
}

Samples rumble()
{
    Samples out = filtered(brownNoise(3.1, 390), FilterType::LowPass, constant(180.0), 1.0);
    // A steady 41 Hz sine holds up the bottom, since filtered noise alone drifts in level.
    mixInto(out, oscillator(Wave::Sine, 3.1, constant(41.0)), 0.0, 0.4);
    return looped(out, 0.1);
}

Samples whistle()
{
    // A slide whistle sliding down: the comic loss of a costume.
    Samples out = oscillator(Wave::Sine, 0.8, vibrato(glide(2000.0, 400.0, 0.8), 6.0, 0.01));
    // The breath noise follows the same glide as the tone through a narrow filter, so the two
    // sound like one pipe.
    mixInto(out, filtered(whiteNoise(0.8, 395), FilterType::BandPass, glide(2000.0, 400.0, 0.8), 8.0), 0.0, 0.5);
    applyAdsr(out, 0.03, 0.1, 0.8, 0.2);
    return out;
}

} // namespace forge::audio::sfx
