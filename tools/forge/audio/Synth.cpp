/*
 * Builds mono sound buffers in three stages: generators fill a new buffer from oscillators,
 * decaying sines or seeded noise, processors reshape it in place, and helpers mix, level or loop
 * the result. Curves are functions of seconds that the loops evaluate at sample times, so pitch,
 * gain and cutoff can move within one sound. Filter, comb and all-pass state lives only for one
 * call, so calls do not affect each other. Buffers may grow: mixing, echo and reverb extend them
 * to hold what runs past the end, while looping shortens them.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace forge::audio {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Smooths the jump of a saw or square edge over one sample (polyBLEP).
double blep(double t, double dt)
{
    // Just after the edge the correction runs from -1 to 0 within one step; the branch below
    // covers the step before it, running from 0 to 1. At phase 0 a saw thus gives -1 - (-1) = 0,
    // the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double waveSample(Wave wave, double phase, double dt)
{
    switch (wave) {
    case Wave::Sine:
        return std::sin(TWO_PI * phase);
    case Wave::Triangle:
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - blep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        // A square has two edges: the rising one at phase 0 and the falling one at 0.5. Shifting
        // the phase by half a cycle brings the second edge to 0, where blep expects it, and the
        // opposite sign makes it fall.
        return v + blep(phase, dt) - blep(std::fmod(phase + 0.5, 1.0), dt);
    }
    }
    return 0.0;
}

double timeOf(size_t i)
{
    return static_cast<double>(i) / SAMPLE_RATE;
}

// Second-order filter section. design() replaces only the coefficients and leaves the signal
// history alone, so the cutoff can move in mid-signal without restarting the filter.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void design(FilterType type, double cutoff, double q)
    {
        // Keeps the cutoff between 10 Hz and 19845 Hz, so a curve that strays to zero or past half
        // the sample rate still gives usable coefficients.
        cutoff = std::clamp(cutoff, 10.0, SAMPLE_RATE * 0.45);
        double w = TWO_PI * cutoff / SAMPLE_RATE;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        switch (type) {
        case FilterType::LowPass:
            b0 = (1.0 - c) / 2.0;
            b1 = 1.0 - c;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1.0 + c) / 2.0;
            b1 = -(1.0 + c);
            b2 = b0;
            break;
        case FilterType::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        }
        // Dividing by a0 here lets process() leave out that coefficient.
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double process(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Feedback delay line whose repeats lose treble. Output lags the input by the buffer length, which
// must be at least 1 because the index wraps by that size.
class Comb
{
public:
    Comb(int length, double feedback, double damping)
        : buffer(static_cast<size_t>(length), 0.0), feedback(feedback), damping(damping)
    {
    }

    double process(double x)
    {
        double out = buffer[index];
        // One-pole low-pass inside the feedback path: higher damping keeps more of the previous
        // value, so each pass round the loop comes back duller.
        store = out * (1.0 - damping) + store * damping;
        buffer[index] = x + store * feedback;
        index = (index + 1) % buffer.size();
        return out;
    }

private:
    std::vector<double> buffer;
    size_t index = 0;
    double feedback;
    double damping;
    double store = 0.0;
};

// Delay line that smears the combs' distinct repeats into a denser tail. The fixed 0.5 feedback
// makes its own echoes halve on each pass.
class AllPass
{
public:
    explicit AllPass(int length) : buffer(static_cast<size_t>(length), 0.0) {}

    double process(double x)
    {
        double delayed = buffer[index];
        double out = delayed - x;
        buffer[index] = x + delayed * 0.5;
        index = (index + 1) % buffer.size();
        return out;
    }

private:
    std::vector<double> buffer;
    size_t index = 0;
};

} // namespace

Random::Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    // Zero is a fixed point of the shifts and xors in next(); from there the generator would
    // return 0 forever.
    if (state == 0)
        state = 1;
}

uint64_t Random::next()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

double Random::uniform()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // never rounds up to 1.
    return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

double Random::range(double low, double high)
{
    return low + (high - low) * uniform();
}

double Random::bipolar()
{
    return 2.0 * uniform() - 1.0;
}

int sampleCount(double seconds)
{
    // Rounds to the nearest sample and turns negative times into 0: 0.01 s gives 441 samples.
    return std::max(0, static_cast<int>(std::lround(seconds * SAMPLE_RATE)));
}

double midiToHz(double note)
{
    // Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Curve constant(double value)
{
    return [value](double) { return value; };
}

Curve glide(double a, double b, double seconds)
{
    // Equal times multiply the value by equal factors: a glide from 100 to 400 passes 200 halfway,
    // where ramp would give 250. Both ends must be nonzero and of the same sign.
    return [=](double t) { return a * std::pow(b / a, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve ramp(double a, double b, double seconds)
{
    return [=](double t) { return a + (b - a) * std::clamp(t / seconds, 0.0, 1.0); };
}

Samples oscillator(Wave wave, double seconds, const Curve& frequency, double startPhase)
{
    Samples s(static_cast<size_t>(sampleCount(seconds)));
    // Subtracting the floor brings any start phase into [0, 1), negative ones included: -0.25
    // becomes 0.75.
    double phase = startPhase - std::floor(startPhase);
    for (size_t i = 0; i < s.size(); ++i) {
        // The upper limit stays below half the sample rate and also guarantees that the single
        // subtraction below is enough to wrap the phase.
        double dt = std::clamp(frequency(timeOf(i)) / SAMPLE_RATE, 0.0, 0.49);
        s[i] = static_cast<float>(waveSample(wave, phase, dt));
        phase += dt;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    return s;
}

Samples modal(double seconds, double baseHz, const std::vector<Partial>& partials)
{
    Samples s(static_cast<size_t>(sampleCount(seconds)), 0.0f);
    for (const Partial& p : partials) {
        double hz = baseHz * p.ratio;
        // Partials near or above half the sample rate would fold back as false lower tones, so
        // they are dropped.
        if (hz >= SAMPLE_RATE * 0.45)
            continue;
        // Chosen so that exp(-fall * decay) is 1/1000, a drop of 60 dB after decay seconds.
        double fall = std::log(1000.0) / p.decay;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = timeOf(i);
            s[i] += static_cast<float>(p.amplitude * std::exp(-fall * t) * std::sin(TWO_PI * hz * t));
        }
    }
    return s;
}

Samples fm(double seconds, const Curve& frequency, double ratio, const Curve& index)
{
    Samples s(static_cast<size_t>(sampleCount(seconds)));
    double carrier = 0.0;
    double modulator = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double hz = frequency(t);
        s[i] = static_cast<float>(std::sin(TWO_PI * carrier + index(t) * std::sin(TWO_PI * modulator)));
        // The phases are accumulated rather than computed as hz * t, so a moving frequency bends
        // the pitch without jumps; wrapping keeps them small and precise.
        carrier = std::fmod(carrier + hz / SAMPLE_RATE, 1.0);
        modulator = std::fmod(modulator + hz * ratio / SAMPLE_RATE, 1.0);
    }
    return s;
}

Samples whiteNoise(double seconds, uint64_t seed)
{
    Random random(seed);
    Samples s(static_cast<size_t>(sampleCount(seconds)));
    for (float& v : s)
        v = static_cast<float>(random.bipolar());
    return s;
}

Samples brownNoise(double seconds, uint64_t seed)
{
    Samples s = whiteNoise(seconds, seed);
    double state = 0.0;
    for (float& v : s) {
        // Leaky integrator: the running sum favours low frequencies, and the factor 0.98 pulls it
        // back towards zero so that it cannot wander off.
        state = state * 0.98 + v * 0.2;
        v = static_cast<float>(state);
    }
    return s;
}

void applyAdsr(Samples& s, double attack, double decay, double sustain, double release)
{
    double length = timeOf(s.size());
    // The release is the last part of the existing buffer, not an extension. It multiplies the
    // stage it overlaps: with 1 s of sound and a release of 0.2 s, the gain at 0.9 s is half of
    // what that stage gives.
    double releaseStart = std::max(0.0, length - release);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double g;
        if (t < attack)
            g = t / attack;
        else if (t < attack + decay)
            g = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        else
            g = sustain;
        if (t > releaseStart && release > 0.0)
            g *= std::max(0.0, (length - t) / release);
        s[i] *= static_cast<float>(g);
    }
}

void applyPercussive(Samples& s, double attack, double decay)
{
    double fall = std::log(1000.0) / decay;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        double g = t < attack ? t / attack : std::exp(-fall * (t - attack));
        s[i] *= static_cast<float>(g);
    }
    // The exponential never reaches zero, so a closing fade of at most 10 ms prevents a click at
    // the cut.
    applyFades(s, 0.0, std::min(0.01, timeOf(s.size())));
}

void applyFades(Samples& s, double fadeIn, double fadeOut)
{
    // Each fade is limited to the buffer; in a short sound the two may overlap and their gains
    // multiply. The first and last samples become exactly 0 when their fade is not empty.
    size_t in = std::min(s.size(), static_cast<size_t>(sampleCount(fadeIn)));
    size_t out = std::min(s.size(), static_cast<size_t>(sampleCount(fadeOut)));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

void applyCurve(Samples& s, const Curve& gain)
{
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(gain(timeOf(i)));
}

void applyTremolo(Samples& s, const Curve& rate, double depth)
{
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The raised cosine starts at gain 1 and reaches 1 - depth half a cycle later, so a
        // sound's onset is not cut.
        s[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 - std::cos(TWO_PI * phase)));
        phase = std::fmod(phase + rate(timeOf(i)) / SAMPLE_RATE, 1.0);
    }
}

void filter(Samples& s, FilterType type, const Curve& cutoffHz, double q)
{
    Biquad biquad;
    for (size_t i = 0; i < s.size(); ++i) {
        // Redesigning every 16 samples is smooth enough for audible sweeps.
        if (i % 16 == 0)
            biquad.design(type, cutoffHz(timeOf(i)), q);
        s[i] = static_cast<float>(biquad.process(s[i]));
    }
}

void filterLoop(Samples& s, FilterType type, double cutoffHz, double q)
{
    // By the end of the first pass the filter holds the state the loop leaves behind, so the
    // second pass starts without the transient of an empty filter.
    Samples twice = concat({s, s});
    filter(twice, type, constant(cutoffHz), q);
    std::copy(twice.begin() + static_cast<std::ptrdiff_t>(s.size()), twice.end(), s.begin());
}

Samples formants(const Samples& source, double f1, double f2, double f3)
{
    Samples out(source.size(), 0.0f);
    // Each band is filtered from a fresh copy of the source, since the formants work side by side;
    // chaining the filters would leave little but their overlap.
    Samples band = source;
    filter(band, FilterType::BandPass, constant(f1), 4.0);
    mixInto(out, band, 0.0, 1.0);
    band = source;
    filter(band, FilterType::BandPass, constant(f2), 5.0);
    mixInto(out, band, 0.0, 0.7);
    band = source;
    filter(band, FilterType::BandPass, constant(f3), 6.0);
    mixInto(out, band, 0.0, 0.35);
    return out;
}

void distort(Samples& s, double drive)
{
    // Dividing by tanh(drive) keeps full scale at full scale: an input of 1 still gives 1 while
    // quieter samples are raised. The drive must not be 0.
    double norm = std::tanh(drive);
    for (float& v : s)
        v = static_cast<float>(std::tanh(drive * v) / norm);
}

void crush(Samples& s, int bits)
{
    // With 3 bits there are 4 steps per unit, so 0.3 becomes round(1.2) / 4 = 0.25.
    double levels = std::ldexp(1.0, bits - 1);
    for (float& v : s)
        v = static_cast<float>(std::round(v * levels) / levels);
}

void echo(Samples& s, double delaySeconds, double feedback, double wet)
{
    size_t delay = static_cast<size_t>(sampleCount(delaySeconds));
    if (delay == 0)
        return;
    // Number of repeats until an echo falls to 1/1000; feedback must lie strictly between 0 and 1.
    // At 0.5 this gives 10.
    int repeats = static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback)));
    Samples out(s.size() + delay * static_cast<size_t>(repeats), 0.0f);
    std::copy(s.begin(), s.end(), out.begin());
    for (size_t i = delay; i < out.size(); ++i) {
        // Reads output that already contains earlier echoes, so this loop must run forwards.
        float fed = out[i - delay] * static_cast<float>(feedback);
        float dry = i < s.size() ? s[i] : 0.0f;
        out[i] = dry + fed;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        float dry = i < s.size() ? s[i] : 0.0f;
        // Only the echoes are scaled by wet; the dry signal stays at full level. A separate pass
        // keeps wet out of the feedback.
        out[i] = static_cast<float>(dry + (out[i] - dry) * wet);
    }
    s = std::move(out);
}

Samples reverbTail(const Samples& s, double roomSize, double damping, uint64_t seed)
{
    static constexpr int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int allPassLengths[] = {556, 441, 341};
    Random random(seed);
    // Room sizes from 0 to 1 map to a feedback of 0.70 to 0.98; it must stay below 1 for the tail
    // to die away.
    double feedback = 0.70 + 0.28 * roomSize;
    std::vector<Comb> combs;
    // The seed shifts each delay by a few samples, giving rooms of the same size different
    // colours. Combs draw before all-passes, so changing the order or the number of draws changes
    // the sound for a given seed.
    for (int length : combLengths)
        combs.emplace_back(length + static_cast<int>(random.range(0, 40)), feedback, damping);
    std::vector<AllPass> allPasses;
    for (int length : allPassLengths)
        allPasses.emplace_back(length + static_cast<int>(random.range(0, 20)));

    // A rounded comb length stands for all six when estimating the fall to 1/1000. Room size 0.5
    // gives feedback 0.84, about 40 passes and a tail near 1.17 s.
    double combDelay = 1300.0 / SAMPLE_RATE;
    double tail = combDelay * std::log(0.001) / std::log(feedback);
    Samples out(s.size() + static_cast<size_t>(sampleCount(tail)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        double dry = i < s.size() ? s[i] : 0.0;
        double sum = 0.0;
        for (Comb& comb : combs)
            sum += comb.process(dry * 0.05);
        for (AllPass& allPass : allPasses)
            sum = allPass.process(sum);
        out[i] = static_cast<float>(sum);
    }
    return out;
}

void reverb(Samples& s, double roomSize, double damping, double wet, uint64_t seed)
{
    Samples out = reverbTail(s, roomSize, damping, seed);
    scale(out, wet);
    mixInto(out, s, 0.0, 1.0);
    s = std::move(out);
}

void mixInto(Samples& target, const Samples& source, double atSeconds, double gain)
{
    size_t start = static_cast<size_t>(sampleCount(atSeconds));
    // The target grows to fit and is never cut; a gap before the start is filled with silence.
    if (target.size() < start + source.size())
        target.resize(start + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i)
        target[start + i] += static_cast<float>(source[i] * gain);
}

Samples concat(const std::vector<Samples>& parts)
{
    Samples out;
    for (const Samples& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

void scale(Samples& s, double gain)
{
    for (float& v : s)
        v = static_cast<float>(v * gain);
}

void reverse(Samples& s)
{
    std::reverse(s.begin(), s.end());
}

float peak(const Samples& s)
{
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

size_t audibleLength(const Samples& s, float threshold)
{
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < threshold)
        --end;
    return end;
}

float rms(const Samples& s)
{
    if (s.empty())
        return 0.0f;
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void normalize(Samples& s, double targetRms, double maxPeak)
{
    double p = peak(s);
    double r = rms(s);
    // Silent or empty buffers have no level to scale from and would divide by zero.
    if (p <= 0.0 || r <= 0.0)
        return;
    // The smaller gain wins. With RMS 0.1, peak 0.5, target 0.2 and limit 0.8 the gains are 2 and
    // 1.6, so 1.6 is used.
    scale(s, std::min(targetRms / r, maxPeak / p));
}

void makeLoop(Samples& s, double crossfadeSeconds)
{
    // At most half the signal is folded, so the faded-in start and the faded-out tail never
    // overlap.
    size_t fade = std::min(s.size() / 2, static_cast<size_t>(sampleCount(crossfadeSeconds)));
    size_t length = s.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        // Sine and cosine keep the summed power constant across the fade. The first result is
        // almost purely s[length], the natural successor of s[length - 1], which is now the last
        // sample played before the wrap.
        double x = (static_cast<double>(i) + 0.5) / fade * std::numbers::pi / 2.0;
        s[i] = static_cast<float>(s[i] * std::sin(x) + s[length + i] * std::cos(x));
    }
    s.resize(length);
}

} // namespace forge::audio
