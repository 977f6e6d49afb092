#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A small synthesis toolkit for the generated sound effects and music. Every
// signal is a mono buffer of float samples at one fixed rate; randomness comes
// from explicitly seeded generators, so one recipe always gives the same
// samples.
namespace forge::audio {

constexpr int SAMPLE_RATE = 44100;

using Samples = std::vector<float>;

// A value that changes over time (seconds from the start of a signal).
using Curve = std::function<double(double)>;

// Deterministic generator (xorshift64*), independent of the C++ library.
class Random
{
public:
    explicit Random(uint64_t seed);
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double low, double high);
    double bipolar();                    // [-1, 1)

private:
    uint64_t state;
};

enum class Wave { Sine, Triangle, Saw, Square };

int sampleCount(double seconds);
double midiToHz(double note);

Curve constant(double value);
// Exponential glide from a to b over the given time, then holds b.
Curve glide(double a, double b, double seconds);
// Straight line from a to b over the given time, then holds b.
Curve ramp(double a, double b, double seconds);

// Band-limited oscillator (polyBLEP edges) following a frequency curve.
Samples oscillator(Wave wave, double seconds, const Curve& frequency, double startPhase = 0.0);
// Sum of sine partials (frequency ratio, amplitude, decay time) struck at once:
// bells, clangs, glass.
struct Partial
{
    double ratio;
    double amplitude;
    double decay;
};
Samples modal(double seconds, double baseHz, const std::vector<Partial>& partials);
// Two-operator frequency modulation: a sine carrier whose phase is driven by a
// modulator at ratio x carrier frequency with the given index curve.
Samples fm(double seconds, const Curve& frequency, double ratio, const Curve& index);
Samples whiteNoise(double seconds, uint64_t seed);
// Noise with energy falling towards high frequencies (-6 dB per octave).
Samples brownNoise(double seconds, uint64_t seed);

// Envelopes multiply the signal in place.
void applyAdsr(Samples& s, double attack, double decay, double sustain, double release);
// Linear attack, then exponential fall by 60 dB over decay seconds.
void applyPercussive(Samples& s, double attack, double decay);
void applyFades(Samples& s, double fadeIn, double fadeOut);
void applyCurve(Samples& s, const Curve& gain);
// Amplitude modulation by a sine of the given rate: gain 1 - depth .. 1.
void applyTremolo(Samples& s, const Curve& rate, double depth);

enum class FilterType { LowPass, HighPass, BandPass };
// Resonant biquad whose cutoff may move over time.
void filter(Samples& s, FilterType type, const Curve& cutoffHz, double q = 0.707);
// The same for a loop: the filter runs through it twice and keeps the second
// pass, so the end flows into the start as it will when played.
void filterLoop(Samples& s, FilterType type, double cutoffHz, double q = 0.707);
// Shapes a buzzing source like a voice singing a vowel (three formants).
Samples formants(const Samples& source, double f1, double f2, double f3);
void distort(Samples& s, double drive);
// Replaces each sample by the nearest of 2^bits levels: the grit of old chips.
void crush(Samples& s, int bits);
// Feedback delay; the signal grows by the time its echoes need to fade.
void echo(Samples& s, double delaySeconds, double feedback, double wet);
// A small room (parallel combs into all-passes): only the reverberation of
// the input, which is longer than the input by the time its tail needs to fade.
Samples reverbTail(const Samples& s, double roomSize, double damping, uint64_t seed = 1);
// Adds the room to the signal; the tail is appended.
void reverb(Samples& s, double roomSize, double damping, double wet, uint64_t seed = 1);

void mixInto(Samples& target, const Samples& source, double atSeconds, double gain = 1.0);
Samples concat(const std::vector<Samples>& parts);
void scale(Samples& s, double gain);
void reverse(Samples& s);

float peak(const Samples& s);
// The length up to the last sample at or above the threshold.
size_t audibleLength(const Samples& s, float threshold);
float rms(const Samples& s);
// Scales to the target loudness (RMS) unless that would push the peak above
// maxPeak, which then decides.
void normalize(Samples& s, double targetRms, double maxPeak);
// Folds the last crossfade seconds onto the start, so that playing the result
// over and over has no seam.
void makeLoop(Samples& s, double crossfadeSeconds);

} // namespace forge::audio
