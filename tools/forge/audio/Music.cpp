/*
 * Composes and synthesizes the music: each public function writes one Song as a list of parts, and
 * mix turns it into two finished channels. Helpers turn text patterns, chord progressions and
 * seeded random choices into notes, whose times stay in beats until mix applies the tempo. mix
 * renders each note with its instrument, adds it to a dry bus and a room bus per channel, then
 * adds the reverberation and levels both channels together. Looping songs fold tails past the end
 * back to the start, while jingles grow as needed and are trimmed. Seeds are fixed in the code, so
 * the notes of a song come out the same on each run.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace forge::audio::music {

namespace {

// Each value selects a recipe in render. The drums, Pluck and Bell have lengths of their own and
// ignore how long the note is held; the others sustain for the held time and then release.
enum class Instrument {
    Kick,
    Snare,
    Clap,
    Hat,
    OpenHat,
    Crash,
    Tom,
    Timpani,
    Bass,
    ChipBass,
    Lead,
    ChipLead,
    Pad,
    Strings,
    Pluck,
    Bell,
    Brass,
    Choir,
    ChipNoise,
};

struct Note
{
    // Counted from the start of the song, not of the bar, so beat 0 of bar 4 is 16.
    double beat;
    double length; // beats the note is held
    // Some drums ignore it, Tom and Timpani are tuned by it, and ChipNoise only compares it with
    // 60.
    double pitch;  // MIDI note number
    // A plain factor on the finished sound, so a softer note keeps the same tone colour.
    double velocity;
};

// One instrument's notes with their place in the mix. The helpers below fill in a default pan and
// send, which placed can replace.
struct Part
{
    Instrument instrument;
    double gain;
    double pan;  // -1 left to 1 right
    double send; // share sent into the room
    std::vector<Note> notes;
};

struct Song
{
    double bpm;
    // For a loop this should be a whole number of progression cycles, so that the end leads back
    // to the first chord; 28 bars over four chords are seven cycles. For a jingle it is only the
    // starting length, since later notes and tails extend it.
    int bars; // four beats each; a looping song repeats after exactly this length
    bool loop;
    double room;
    std::vector<Part> parts;
};

// A key: a root note and a seven-note scale. Pitches are addressed by scale
// degree, 0 the root, 7 the root an octave up, -1 the leading note below.
struct Key
{
    int root;
    std::vector<int> scale;

    // Splits the degree into an octave, rounded down, and a scale index from 0 to 6. Plain
    // division would round negative degrees towards zero and give a negative index. Degree -1
    // gives octave -1 and index 6, so with root 60 in major it is 60 - 12 + 11 = 59; degree -7
    // gives octave -1 and index 0, which is 48.
    double pitch(int degree) const
    {
        int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        return root + 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
    }
};

// Semitones above the root. Each table needs exactly seven entries, because pitch and the chord
// helpers count seven degrees to the octave.
const std::vector<int> MAJOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MINOR = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};

// One chord (the scale degree of its root) per bar, repeated as needed.
using Progression = std::vector<int>;

// The bar is counted from the start of the song, so parts that enter at different bars still agree
// on the chord. The progression must not be empty and the bar must not be negative.
int chordOf(const Progression& progression, int bar)
{
    return progression[static_cast<size_t>(bar) % progression.size()];
}

// Tests for the root, third or fifth in whatever octave. The double remainder keeps degrees below
// the chord root in 0 to 6: degree -1 over chord 0 becomes 6, which is not a chord tone, while -3
// becomes 4, the fifth.
bool isChordTone(int degree, int chordRoot)
{
    int d = ((degree - chordRoot) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Searches outwards from the degree and tries the lower side first, so a tie resolves downwards:
// over chord 0, degree 1 becomes 0 rather than 2, and degree 6 becomes 7. No degree has to move by
// more than one.
int nearestChordTone(int degree, int chordRoot)
{
    for (int d = 0; d <= 3; ++d) {
        if (isChordTone(degree - d, chordRoot))
            return degree - d;
        if (isChordTone(degree + d, chordRoot))
            return degree + d;
    }
    return degree;
}

// ---- Instruments --------------------------------------------------------

Samples with(Samples base, const Samples& layer, double gain)
{
    mixInto(base, layer, 0.0, gain);
    return base;
}

// Subtracts two equal saws that are a fraction of a cycle apart. Their slopes cancel and leave a
// two-level wave, whose one level lasts that fraction, a quarter of the cycle at duty 0.25. Both
// saws need the same frequency curve, or the width would drift.
Samples pulse(double seconds, const Curve& frequency, double duty)
{
    Samples a = oscillator(Wave::Saw, seconds, frequency);
    Samples b = oscillator(Wave::Saw, seconds, frequency, duty);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = 0.5f * (a[i] - b[i]);
    return a;
}

// A pitch curve that stays steady until the delay has passed and then deepens over 0.3 seconds, so
// short notes keep a straight pitch. With delay 0.2 and depth 0.008, a 440 Hz note swings by about
// 3.5 Hz from 0.5 seconds on. Called with hz 1.0 it gives a pure ratio, the form that detunedSaws
// expects for its wobble.
Curve delayedVibrato(double hz, double delay, double depth)
{
    return [=](double t) {
        double amount = std::clamp((t - delay) / 0.3, 0.0, 1.0) * depth;
        return hz * (1.0 + amount * std::sin(2.0 * std::numbers::pi * 5.5 * t));
    };
}

// The seed fixes the noise, so repeated hits of one drum are identical, and sounds layered
// together use different seeds to stay unrelated.
Samples noiseHit(uint64_t seed, double seconds, FilterType type, double cutoff, double q, double decay)
{
    Samples s = whiteNoise(seconds, seed);
    filter(s, type, constant(cutoff), q);
    applyPercussive(s, 0.001, decay);
    return s;
}

// Voices are spread evenly around the note, so its centre stays in tune: three voices with spread
// 0.004 run at 0.996, 1 and 1.004 times the frequency. Different start phases keep the saws from
// jumping together at the onset, and the division by their number keeps the level similar for any
// count.
Samples detunedSaws(double seconds, double hz, int voices, double spread, const Curve& wobble)
{
    Samples out(static_cast<size_t>(sampleCount(seconds)), 0.0f);
    for (int v = 0; v < voices; ++v) {
        double detune = 1.0 + spread * (v - (voices - 1) / 2.0);
        Curve f = [=](double t) { return hz * detune * wobble(t); };
        mixInto(out, oscillator(Wave::Saw, seconds, f, 0.37 * v), 0.0, 1.0 / voices);
    }
    return out;
}

// Makes one note from scratch, with held in seconds. Sustained instruments are made longer than
// held by exactly the release time given to applyAdsr, so that the release starts when the note is
// let go. A change to one of these two numbers needs the same change to the other.
Samples render(Instrument instrument, double pitch, double held, double velocity)
{
    double hz = midiToHz(pitch);
    Samples s;
    switch (instrument) {
    case Instrument::Kick:
        // The fast drop in pitch gives the thump, and ten milliseconds of dull noise give the
        // click of the beater. The note's pitch plays no part.
        s = oscillator(Wave::Sine, 0.4, glide(160.0, 45.0, 0.12));
        applyPercussive(s, 0.001, 0.4);
        mixInto(s, noiseHit(1, 0.01, FilterType::LowPass, 3000.0, 0.7, 0.01), 0.0, 0.3);
        break;
    case Instrument::Snare:
        s = oscillator(Wave::Sine, 0.15, glide(200.0, 170.0, 0.15));
        applyPercussive(s, 0.001, 0.12);
        mixInto(s, noiseHit(2, 0.22, FilterType::BandPass, 2500.0, 0.6, 0.2), 0.0, 0.9);
        break;
    case Instrument::Clap:
        // Three bursts 11 ms apart imitate several hands. The first two die within 12 ms so that
        // they stay separate, and only the last rings on. Each has its own seed, as equal noise
        // would sound like an echo.
        for (int i = 0; i < 3; ++i)
            mixInto(s, noiseHit(3 + static_cast<uint64_t>(i), 0.15, FilterType::BandPass, 1300.0, 1.2, i == 2 ? 0.15 : 0.012), 0.011 * i,
                    1.0);
        break;
    case Instrument::Hat:
        s = noiseHit(6, 0.06, FilterType::HighPass, 7500.0, 0.7, 0.05);
        break;
    case Instrument::OpenHat:
        s = noiseHit(7, 0.3, FilterType::HighPass, 6500.0, 0.7, 0.3);
        break;
    case Instrument::Crash:
        s = noiseHit(8, 1.8, FilterType::HighPass, 4000.0, 0.5, 1.8);
        break;
    case Instrument::Tom:
        s = oscillator(Wave::Sine, 0.35, glide(hz * 1.6, hz, 0.06));
        applyPercussive(s, 0.001, 0.35);
        break;
    case Instrument::Timpani:
        // The second sine at 1.5 times the frequency adds a fifth above the drum's note, while the
        // main one settles from ten percent sharp.
        s = with(oscillator(Wave::Sine, 1.2, glide(hz * 1.1, hz, 0.05)), oscillator(Wave::Sine, 1.2, constant(hz * 1.5)), 0.3);
        applyPercussive(s, 0.003, 1.2);
        mixInto(s, noiseHit(9, 0.06, FilterType::LowPass, 1200.0, 0.7, 0.05), 0.0, 0.3);
        break;
    case Instrument::Bass:
        s = with(oscillator(Wave::Saw, held + 0.06, constant(hz)), oscillator(Wave::Sine, held + 0.06, constant(hz)), 0.6);
        // The cutoff follows the note as a multiple of its frequency, so low and high notes open
        // with the same brightness and darken alike.
        filter(s, FilterType::LowPass, glide(hz * 10.0, hz * 3.0, 0.25), 1.3);
        applyAdsr(s, 0.004, 0.15, 0.75, 0.06);
        break;
    case Instrument::ChipBass:
        s = oscillator(Wave::Triangle, held + 0.02, constant(hz));
        // Crushed before the envelope is applied, so the coarse steps shrink with the note instead
        // of breaking up its fade.
        crush(s, 4);
        applyAdsr(s, 0.002, 0.01, 1.0, 0.02);
        break;
    case Instrument::Lead:
        s = with(oscillator(Wave::Square, held + 0.15, delayedVibrato(hz, 0.15, 0.006)),
                 oscillator(Wave::Saw, held + 0.15, delayedVibrato(hz * 1.003, 0.15, 0.006)), 0.6);
        // The cutoff is eight times the note up to 4500 Hz, which it reaches at about 560 Hz;
        // higher notes do not get any brighter.
        filter(s, FilterType::LowPass, constant(std::min(hz * 8.0, 4500.0)), 0.9);
        applyAdsr(s, 0.01, 0.15, 0.7, 0.15);
        break;
    case Instrument::ChipLead:
        s = pulse(held + 0.03, delayedVibrato(hz, 0.2, 0.008), 0.25);
        crush(s, 6);
        applyAdsr(s, 0.002, 0.08, 0.75, 0.03);
        break;
    case Instrument::Pad:
        s = detunedSaws(held + 0.7, hz, 3, 0.004, constant(1.0));
        filter(s, FilterType::LowPass, constant(1400.0), 0.8);
        applyAdsr(s, 0.4, 0.3, 0.8, 0.7);
        break;
    case Instrument::Strings:
        // The vibrato is given as a ratio around 1.0, because detunedSaws multiplies it by the
        // frequency of each voice.
        s = detunedSaws(held + 0.35, hz, 4, 0.003, delayedVibrato(1.0, 0.1, 0.004));
        filter(s, FilterType::LowPass, constant(2600.0), 0.7);
        applyAdsr(s, 0.12, 0.2, 0.85, 0.35);
        break;
    case Instrument::Pluck:
        s = with(oscillator(Wave::Saw, 0.7, constant(hz)), oscillator(Wave::Square, 0.7, constant(hz * 1.002)), 0.4);
        filter(s, FilterType::LowPass, glide(std::min(hz * 14.0, 12000.0), hz * 1.5, 0.35), 1.1);
        applyPercussive(s, 0.003, 0.7);
        break;
    case Instrument::Bell:
        // The modulator ratio 3.5 is not a whole number, which makes the overtones inharmonic like
        // those of struck metal. The modulation falls from 3.0 to 0.3, so the tone gets purer as
        // it rings.
        s = fm(1.6, constant(hz), 3.5, ramp(3.0, 0.3, 1.0));
        applyPercussive(s, 0.002, 1.6);
        break;
    case Instrument::Brass:
        s = detunedSaws(held + 0.12, hz, 2, 0.005, delayedVibrato(1.0, 0.25, 0.005));
        // The filter opens during the first 80 ms instead of closing, which gives the swelling
        // attack of a brass instrument.
        filter(s, FilterType::LowPass, ramp(hz * 1.5, std::min(hz * 7.0, 6000.0), 0.08), 1.0);
        applyAdsr(s, 0.03, 0.1, 0.85, 0.12);
        break;
    case Instrument::Choir:
        // The three resonances stay at the same frequencies whatever note is sung, as those of a
        // vowel do.
        s = formants(detunedSaws(held + 0.7, hz, 4, 0.005, delayedVibrato(1.0, 0.2, 0.005)), 750.0, 1150.0, 2700.0);
        applyAdsr(s, 0.3, 0.2, 0.85, 0.7);
        break;
    case Instrument::ChipNoise:
        s = whiteNoise(pitch > 60 ? 0.06 : 0.2, pitch > 60 ? 10 : 11);
        crush(s, 4);
        applyPercussive(s, 0.001, pitch > 60 ? 0.05 : 0.18);
        break;
    }
    scale(s, velocity);
    return s;
}

// ---- Writing parts -------------------------------------------------------

// Drum patterns: one character per sixteenth, 'x' a full hit, 'o' a soft one.
Part drums(Instrument instrument, std::string_view pattern, int firstBar, int bars, double gain)
{
    // The pitch written below is 60 for each hit; pitched replaces it where a tuned drum needs
    // another.
    Part part{instrument, gain, 0.0, 0.1, {}};
    // A pattern shorter than a bar is the start of the bar, the rest silent.
    size_t period = std::max<size_t>(pattern.size(), 16);
    for (int bar = firstBar; bar < firstBar + bars; ++bar)
        for (size_t i = 0; i < 16; ++i) {
            // Steps count from the part's first bar, so a pattern longer than a bar runs on across
            // bar lines. The pattern \"x\" has a period of 16 and strikes once at the start of
            // each bar, which is why a single crash is written with one bar.
            size_t step = (static_cast<size_t>(bar - firstBar) * 16 + i) % period;
            char c = step < pattern.size() ? pattern[step] : '.';
            if (c == 'x' || c == 'o')
                part.notes.push_back({bar * 4.0 + i * 0.25, 0.25, 60.0, c == 'x' ? 1.0 : 0.55});
        }
    return part;
}

// Bass lines: one character per sixteenth, 'R' the chord root, 'F' its fifth,
// 'O' the root an octave up, 'T' the third; each note lasts to the next one.
Part bassLine(Instrument instrument, const Key& key, const Progression& progression, std::string_view pattern, int firstBar,
              int bars, int octave)
{
    Part part{instrument, 1.0, 0.0, 0.05, {}};
    for (int bar = firstBar; bar < firstBar + bars; ++bar) {
        int chord = chordOf(progression, bar);
        for (size_t i = 0; i < 16; ++i) {
            // A short pattern repeats inside the bar here, unlike in drums, and starts afresh with
            // each bar. It must not be empty.
            char c = pattern[i % pattern.size()];
            if (c == '.' || c == '-')
                continue;
            size_t next = i + 1;
            // Only '-' lengthens a note, while '.' is a rest, and no note is held over the bar
            // line. \"R-.\" spans two sixteenths and sounds for 2 * 0.25 * 0.9 = 0.45 beats.
            while (next < 16 && pattern[next % pattern.size()] == '-')
                ++next;
            // Offsets are scale degrees, not semitones, so thirds and fifths take the quality that
            // the key gives them. Any other character plays the root.
            int degree = chord + (c == 'F' ? 4 : c == 'T' ? 2 : c == 'O' ? 7 : 0);
            double length = (next - i) * 0.25 * 0.9;
            part.notes.push_back({bar * 4.0 + i * 0.25, length, key.pitch(degree) + 12.0 * octave, 1.0});
        }
    }
    return part;
}

// Chords held (or restruck) through each bar: 'x' starts the chord, '-' holds.
Part chords(Instrument instrument, const Key& key, const Progression& progression, std::string_view pattern, int firstBar,
            int bars, int octave, double gain)
{
    Part part{instrument, gain, 0.0, 0.35, {}};
    for (int bar = firstBar; bar < firstBar + bars; ++bar) {
        int chord = chordOf(progression, bar);
        for (size_t i = 0; i < 16; ++i) {
            if (pattern[i % pattern.size()] != 'x')
                continue;
            size_t next = i + 1;
            while (next < 16 && pattern[next % pattern.size()] == '-')
                ++next;
            // Stacks root, third and fifth upwards from the chord's own degree, without
            // inversions, so the whole chord moves up and down with the progression. A chord held
            // for a full bar sounds for 16 * 0.25 * 0.95 = 3.8 beats, which leaves a small gap
            // before the next.
            for (int tone : {0, 2, 4})
                part.notes.push_back({bar * 4.0 + i * 0.25, (next - i) * 0.25 * 0.95, key.pitch(chord + tone) + 12.0 * octave, 0.8});
        }
    }
    return part;
}

// Broken chords: the chord tones walked up and down on a steady grid.
Part arpeggio(Instrument instrument, const Key& key, const Progression& progression, int firstBar, int bars, int octave,
              double step, double gain)
{
    // Scale degrees above the chord root: root, third, fifth, then root and third an octave up,
    // and back down.
    static const int walk[] = {0, 2, 4, 7, 9, 7, 4, 2};
    Part part{instrument, gain, 0.3, 0.3, {}};
    // The step is in beats and should divide four evenly. A step of 0.5 gives eight notes, one
    // whole walk per bar; 0.75 would give five and leave the last quarter beat of each bar empty.
    int perBar = static_cast<int>(4.0 / step);
    for (int bar = firstBar; bar < firstBar + bars; ++bar)
        for (int i = 0; i < perBar; ++i) {
            int degree = chordOf(progression, bar) + walk[i % 8];
            part.notes.push_back({bar * 4.0 + i * step, step * 0.9, key.pitch(degree) + 12.0 * octave, i % 4 == 0 ? 1.0 : 0.7});
        }
    return part;
}

// A melody in eight-bar periods: a two-bar motif, the motif again over the
// next chords, a contrasting answer, and the motif once more, closing on the
// key note. Strong beats land on chord tones, the rest move by step.
Part melody(Instrument instrument, const Key& key, const Progression& progression, int firstBar, int bars, int register_,
            uint64_t seed, double gain)
{
    using Rhythm = std::vector<std::pair<double, double>>; // onset and length in beats within one bar
    // Two things depend on these cells. Each has an onset at beat 2 or later, which the closing
    // note needs, and none has more than six notes, the space a bar is given in the contour.
    static const std::vector<Rhythm> cells = {
        {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}},
        {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},
        {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
        {{0, 1}, {1, 1}, {2, 2}},
        {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}},
    };
    // The whole tune follows from the seed and the order of the draws. An extra draw, or one left
    // out, changes everything after it, so parts that share a seed also share their motifs.
    Random random(seed);
    Part part{instrument, gain, -0.15, 0.3, {}};
    for (int period = firstBar; period < firstBar + bars; period += 8) {
        size_t a1 = random.next() % cells.size(), a2 = random.next() % cells.size();
        size_t b1 = random.next() % cells.size(), b2 = random.next() % cells.size();
        std::vector<int> contourA, contourB;
        for (int i = 0; i < 16; ++i) {
            // The steps add up to zero, so a line has no built-in drift up or down, and single
            // steps are more likely than leaps.
            static const int steps[] = {-2, -1, -1, 1, 1, 2, 0, -1, 1, 0};
            contourA.push_back(steps[random.next() % 10]);
            contourB.push_back(steps[random.next() % 10]);
        }
        int degree = register_;
        // The last period is cut short when the bars are not a multiple of eight; it then lacks
        // the closing bar and perhaps the answer.
        for (int bar = period; bar < std::min(period + 8, firstBar + bars); ++bar) {
            int phraseBar = bar - period;
            int chord = chordOf(progression, bar);
            // Every two-bar phrase starts near the chord's root, so the
            // repeated motif is heard over each new chord from the same place.
            if (phraseBar % 2 == 0)
                degree = register_ + (chord > 3 ? chord - 7 : chord);
            bool answer = phraseBar == 4 || phraseBar == 5;
            // Bars 4 and 5 of the period take the answer's rhythms b1 and b2; the others alternate
            // between a1 and a2.
            const Rhythm& rhythm = cells[answer ? (phraseBar % 2 ? b2 : b1) : (phraseBar % 2 ? a2 : a1)];
            const std::vector<int>& contour = answer ? contourB : contourA;
            bool closing = bar == period + 7;
            for (size_t n = 0; n < rhythm.size(); ++n) {
                auto [onset, length] = rhythm[n];
                // The second bar of a phrase reads its steps from index 6, so the two bars of a
                // motif do not share steps.
                int step = contour[(static_cast<size_t>(phraseBar % 2) * 6 + n) % contour.size()];
                // Lines that wander far from the middle of the register turn back.
                if ((degree > register_ + 5 && step > 0) || (degree < register_ - 1 && step < 0))
                    step = -step;
                bool phraseStart = phraseBar % 2 == 0 && n == 0;
                if (!phraseStart)
                    degree += step;
                // The snap to a chord tone comes after this limit and can go one degree beyond it.
                // The snapped degree is kept, so the next step starts from the note that was
                // really played.
                degree = std::clamp(degree, register_ - 3, register_ + 8);
                // Notes that the ear weighs (the first of a bar, those on the
                // strong beats and the long ones) sit on the chord.
                if (n == 0 || onset == 0.0 || onset == 2.0 || length >= 1.0)
                    degree = nearestChordTone(degree, chord);
                // In the eighth bar, the first note from beat 2 on is replaced by a long one that
                // fills the bar up to 0.1 beats, and the rest of the rhythm is dropped. It takes
                // the chord tone nearest the register's centre: with register 7 that is the key
                // note over chord 3, but degree 6 over chord 4.
                if (closing && onset >= 2.0) {
                    part.notes.push_back({bar * 4.0 + onset, 4.0 - onset - 0.1, key.pitch(nearestChordTone(register_, chord)), 0.9});
                    break;
                }
                part.notes.push_back({bar * 4.0 + onset, length * 0.92, key.pitch(degree), onset == 0.0 ? 1.0 : 0.8});
            }
        }
    }
    return part;
}

// For tuned drums such as the timpani, since drums gives each hit the same pitch.
Part pitched(Part part, double pitch)
{
    for (Note& note : part.notes)
        note.pitch = pitch;
    return part;
}

// Replaces both the pan and the send that the writing helper chose, so the two have to be given
// together.
Part placed(Part part, double pan, double send)
{
    part.pan = pan;
    part.send = send;
    return part;
}

// For hand-written lines. Each entry reads beat, length in beats, MIDI pitch, velocity.
Part notes(Instrument instrument, double gain, std::vector<Note> list)
{
    return Part{instrument, gain, 0.0, 0.3, std::move(list)};
}

// ---- Mixing --------------------------------------------------------------

void addAt(Samples& bus, const Samples& sound, size_t start, double gain, bool wrap)
{
    // A jingle's bus grows to hold the sound. A loop's bus keeps its length and the remainder
    // wraps to the start: in a 60 second loop, a half-second note at 59.9 puts its last 0.4
    // seconds at the beginning, where the next pass would hear it.
    if (!wrap && bus.size() < start + sound.size())
        bus.resize(start + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        bus[(start + i) % bus.size()] += static_cast<float>(sound[i] * gain);
}

// The room of a looping song: the reverberation of two passes of the loop,
// of which the second already carries the tail of the first.
Samples loopedRoom(const Samples& send, double room, uint64_t seed)
{
    Samples twice = concat({send, send});
    Samples tail = reverbTail(twice, room, 0.45, seed);
    // Only the second pass is returned. Its beginning holds the echoes of the loop's end, so the
    // room does not cut out at the seam. This is complete as long as the room rings no longer than
    // one pass.
    return Samples(tail.begin() + static_cast<std::ptrdiff_t>(send.size()),
                   tail.begin() + static_cast<std::ptrdiff_t>(2 * send.size()));
}

// Cuts a jingle's silent end once both channels have faded below -60 dB.
void trimTail(Samples& left, Samples& right)
{
    // Both channels share one threshold and one end, so they stay equally long and the quieter one
    // is not cut early. The short fade hides the cut.
    float threshold = 0.001f * std::max(peak(left), peak(right));
    size_t end = std::max(audibleLength(left, threshold), audibleLength(right, threshold));
    for (Samples* channel : {&left, &right}) {
        channel->resize(end);
        applyFades(*channel, 0.0, 0.05);
    }
}

// Renders the notes into the buses, adds the room, and levels the result. The tempo is applied
// only here, so parts can be written purely in beats.
Stereo mix(const Song& song)
{
    double beat = 60.0 / song.bpm;
    size_t length = static_cast<size_t>(sampleCount(song.bars * 4.0 * beat));
    Samples left(length, 0.0f), right(length, 0.0f), sendLeft(length, 0.0f), sendRight(length, 0.0f);
    for (const Part& part : song.parts) {
        // Constant-power panning: pan -1 to 1 maps to an angle of 0 to 90 degrees. The factor of
        // root two makes a centred part come out at gain 1 on both sides; hard left gives about
        // 1.41 and 0.
        double angle = (part.pan + 1.0) * std::numbers::pi / 4.0;
        double gainLeft = part.gain * std::cos(angle) * std::numbers::sqrt2;
        double gainRight = part.gain * std::sin(angle) * std::numbers::sqrt2;
        for (const Note& note : part.notes) {
            Samples sound = render(part.instrument, note.pitch, note.length * beat, note.velocity);
            size_t start = static_cast<size_t>(sampleCount(note.beat * beat));
            addAt(left, sound, start, gainLeft, song.loop);
            addAt(right, sound, start, gainRight, song.loop);
            // The send is taken after gain and pan, so a part's room sound leans to the same side
            // as the part.
            addAt(sendLeft, sound, start, gainLeft * part.send, song.loop);
            addAt(sendRight, sound, start, gainRight * part.send, song.loop);
        }
    }
    sendLeft.resize(left.size(), 0.0f);
    sendRight.resize(right.size(), 0.0f);
    // Left and right use different seeds, so their reverberation differs and the room sounds wide.
    Samples roomLeft = song.loop ? loopedRoom(sendLeft, song.room, 1) : reverbTail(sendLeft, song.room, 0.45, 1);
    Samples roomRight = song.loop ? loopedRoom(sendRight, song.room, 2) : reverbTail(sendRight, song.room, 0.45, 2);
    mixInto(roomLeft, left, 0.0, 1.0);
    mixInto(roomRight, right, 0.0, 1.0);
    if (!song.loop)
        trimTail(roomLeft, roomRight);

    // One gain for both channels keeps the stereo image.
    Samples both = concat({roomLeft, roomRight});
    // The joined copy serves only for measuring: the gain is read from its peak before and after
    // normalize and then applied to each channel. Levelling the channels separately would pull a
    // part that is panned to one side back towards the middle. A silent mix keeps gain 1.
    double before = peak(both);
    normalize(both, 0.14, 0.89);
    double gain = before > 0.0 ? peak(both) / before : 1.0;
    scale(roomLeft, gain);
    scale(roomRight, gain);
    return {std::move(roomLeft), std::move(roomRight)};
}

void add(Song& song, Part part)
{
    song.parts.push_back(std::move(part));
}

} // namespace

Stereo theme()
{
    // The anthem of the menus and cutscenes: D major, a four-bar intro, the
    // tune on the lead, then on brass over a fuller band.
    Key key{62, MAJOR};
    // Chords for one bar each, repeated through all 28 bars; each entry at bar 4, 12 or 20
    // therefore falls on the first chord.
    Progression progression = {0, 4, 5, 3};
    Song song{112.0, 28, true, 0.7, {}};
    add(song, placed(chords(Instrument::Pad, key, progression, "x---------------", 0, 28, -1, 0.35), 0.0, 0.5));
    add(song, arpeggio(Instrument::Pluck, key, progression, 0, 28, 0, 0.5, 0.3));
    add(song, bassLine(Instrument::Bass, key, progression, "R-.RR-.RR-.RF-O.", 4, 24, -2));
    add(song, drums(Instrument::Kick, "x.......x.x.....", 4, 24, 0.9));
    add(song, drums(Instrument::Snare, "....x.......x..o", 4, 24, 0.5));
    add(song, drums(Instrument::Hat, "x.x.x.x.x.x.x.xo", 4, 24, 0.25));
    add(song, drums(Instrument::Crash, "x", 4, 1, 0.3));
    add(song, drums(Instrument::Crash, "x", 20, 1, 0.3));
    add(song, melody(Instrument::Lead, key, progression, 4, 8, 7, 101, 0.45));
    add(song, melody(Instrument::Lead, key, progression, 12, 8, 7, 102, 0.45));
    // Seed 101 again, as in bars 4 to 11. Bar 20 also starts on the first chord, so the brass
    // plays the lead's opening tune.
    add(song, placed(melody(Instrument::Brass, key, progression, 20, 8, 7, 101, 0.45), 0.1, 0.35));
    add(song, placed(chords(Instrument::Strings, key, progression, "x-------x-------", 20, 8, 0, 0.25), -0.3, 0.4));
    return mix(song);
}

Stereo bossFight()
{
    // E minor at a gallop: eighth-note bass, double kicks, a biting lead.
    Key key{52, MINOR};
    Progression progression = {0, 5, 6, 0, 0, 3, 5, 4};
    Song song{140.0, 24, true, 0.5, {}};
    add(song, bassLine(Instrument::Bass, key, progression, "R.R.R.R.R.R.O.F.", 0, 24, -1));
    add(song, drums(Instrument::Kick, "x.x...x.x.x...x.", 0, 24, 1.0));
    add(song, drums(Instrument::Snare, "....x.......x...", 0, 24, 0.6));
    add(song, drums(Instrument::Hat, "x.x.x.x.x.x.x.x.", 0, 24, 0.3));
    add(song, drums(Instrument::Crash, "x", 0, 1, 0.35));
    add(song, drums(Instrument::Crash, "x", 8, 1, 0.35));
    add(song, drums(Instrument::Crash, "x", 16, 1, 0.35));
    add(song, placed(chords(Instrument::Brass, key, progression, "x-.x-.x---------", 0, 24, 0, 0.3), 0.3, 0.3));
    add(song, placed(chords(Instrument::Strings, key, progression, "x---------------", 0, 24, 0, 0.2), -0.4, 0.4));
    // Sixteen bars make two periods, each with its own motif drawn from the one seed. The crashes
    // at bars 8 and 16 mark where they begin.
    add(song, melody(Instrument::Lead, key, progression, 8, 16, 7, 201, 0.5));
    return mix(song);
}

Stereo eggCannon()
{
    // C minor with a staccato string ostinato: the big gun is charging.
    Key key{48, MINOR};
    Progression progression = {0, 5, 2, 6};
    Song song{128.0, 24, true, 0.6, {}};
    add(song, placed(arpeggio(Instrument::Strings, key, progression, 0, 24, 0, 0.25, 0.25), -0.3, 0.3));
    add(song, bassLine(Instrument::Bass, key, progression, "R..R..R.R..R..F.", 0, 24, -1));
    add(song, drums(Instrument::Kick, "x..x..x.x..x..x.", 4, 20, 0.9));
    add(song, drums(Instrument::Clap, "....x.......x...", 4, 20, 0.45));
    add(song, drums(Instrument::Hat, "..x...x...x...xo", 4, 20, 0.3));
    // Fixed at 36, a low C, which is the key's root an octave down; the drum does not follow the
    // chords. Layers are added at bars 4, 8 and 16 to build the tension.
    add(song, pitched(drums(Instrument::Timpani, "x.......x.......", 0, 24, 0.4), 36.0));
    add(song, placed(chords(Instrument::Brass, key, progression, "x-------------..", 8, 16, -1, 0.3), 0.3, 0.3));
    add(song, melody(Instrument::Lead, key, progression, 16, 8, 7, 301, 0.45));
    return mix(song);
}

// Tracks 1 and 2 have their own branches and any other number gets the third. The 120 bpm set here
// is a placeholder that each branch replaces; the length of 32 bars and the room are shared.
Stereo inGame(int track)
{
    Song song{120.0, 32, true, 0.55, {}};
    if (track == 1) {
        // G major, bright and forward: four on the floor under a plucked arpeggio.
        Key key{55, MAJOR};
        Progression progression = {0, 5, 3, 4};
        song.bpm = 124.0;
        add(song, arpeggio(Instrument::Pluck, key, progression, 0, 32, 1, 0.25, 0.25));
        add(song, bassLine(Instrument::Bass, key, progression, "R.OR.OR.R.OR.OF.", 0, 32, -1));
        add(song, drums(Instrument::Kick, "x...x...x...x...", 0, 32, 0.9));
        add(song, drums(Instrument::Clap, "....x.......x...", 4, 28, 0.4));
        add(song, drums(Instrument::OpenHat, "..x...x...x...x.", 4, 28, 0.2));
        add(song, placed(chords(Instrument::Pad, key, progression, "x---------------", 0, 32, 0, 0.25), 0.0, 0.5));
        add(song, melody(Instrument::Lead, key, progression, 8, 16, 7, 401, 0.45));
        // Register 9 is two degrees above the key's octave, so the bell plays higher than the lead
        // it follows and closes around that degree.
        add(song, placed(melody(Instrument::Bell, key, progression, 24, 8, 9, 402, 0.3), 0.4, 0.5));
    } else if (track == 2) {
        // A dorian with a busy sixteenth bass: funky, a little mysterious.
        Key key{57, DORIAN};
        Progression progression = {0, 3, 0, 6};
        song.bpm = 116.0;
        add(song, bassLine(Instrument::Bass, key, progression, "R.RO.R.FR.RO.TF.", 0, 32, -2));
        add(song, drums(Instrument::Kick, "x......x..x.....", 0, 32, 0.9));
        add(song, drums(Instrument::Snare, "....x..o....x...", 0, 32, 0.5));
        add(song, drums(Instrument::Hat, "xoxoxoxoxoxoxoxo", 0, 32, 0.22));
        add(song, placed(chords(Instrument::Pluck, key, progression, "..x...x...x..x..", 0, 32, 0, 0.3), 0.3, 0.3));
        add(song, placed(chords(Instrument::Pad, key, progression, "x---------------", 8, 24, 0, 0.2), -0.2, 0.5));
        add(song, melody(Instrument::Lead, key, progression, 8, 8, 7, 501, 0.45));
        add(song, melody(Instrument::Bell, key, progression, 16, 8, 7, 502, 0.35));
        // The seed and the chords match bars 8 to 15, so the lead's tune returns after the bell's
        // section.
        add(song, melody(Instrument::Lead, key, progression, 24, 8, 7, 501, 0.45));
    } else {
        // B minor at speed: driving eighths and a soaring lead.
        Key key{59, MINOR};
        Progression progression = {0, 5, 2, 6};
        song.bpm = 132.0;
        add(song, bassLine(Instrument::Bass, key, progression, "R.R.R.R.R.R.R.F.", 0, 32, -2));
        add(song, drums(Instrument::Kick, "x...x...x...x.x.", 0, 32, 0.9));
        add(song, drums(Instrument::Snare, "....x.......x...", 4, 28, 0.5));
        add(song, drums(Instrument::Hat, "x.xxx.xxx.xxx.xx", 4, 28, 0.22));
        add(song, drums(Instrument::Crash, "x", 4, 1, 0.3));
        add(song, drums(Instrument::Crash, "x", 20, 1, 0.3));
        add(song, arpeggio(Instrument::Pluck, key, progression, 0, 32, 1, 0.25, 0.2));
        add(song, placed(chords(Instrument::Strings, key, progression, "x-------x-------", 4, 28, 0, 0.22), -0.3, 0.4));
        add(song, melody(Instrument::Lead, key, progression, 12, 16, 7, 601, 0.45));
        // Four bars are half a period: the brass plays a motif and its repeat and leads back to
        // the loop's start without an answer or a closing note.
        add(song, placed(melody(Instrument::Brass, key, progression, 28, 4, 4, 602, 0.35), 0.3, 0.3));
    }
    return mix(song);
}

Stereo win()
{
    // The bright track of the later systems: C major, bells and a march.
    Key key{60, MAJOR};
    // The eighth chord is the key's own, so each eight-bar period of the melody can close on the
    // key note.
    Progression progression = {0, 3, 1, 4, 0, 3, 4, 0};
    Song song{120.0, 24, true, 0.65, {}};
    add(song, placed(arpeggio(Instrument::Bell, key, progression, 0, 24, 1, 0.5, 0.2), 0.4, 0.5));
    add(song, bassLine(Instrument::Bass, key, progression, "R---F---O---F---", 0, 24, -2));
    add(song, drums(Instrument::Kick, "x.......x.......", 0, 24, 0.8));
    add(song, drums(Instrument::Snare, "....x.......x.oo", 4, 20, 0.45));
    add(song, drums(Instrument::Hat, "x.x.x.x.x.x.x.x.", 4, 20, 0.22));
    add(song, placed(chords(Instrument::Brass, key, progression, "x-..x-..x-..x-..", 8, 16, 0, 0.22), -0.3, 0.35));
    add(song, melody(Instrument::Lead, key, progression, 8, 16, 7, 701, 0.45));
    return mix(song);
}

Stereo retro()
{
    // An old home computer's three voices: pulse lead, triangle bass, noise drums.
    Key key{57, MINOR};
    Progression progression = {0, 5, 2, 6, 0, 5, 3, 4};
    Song song{150.0, 32, true, 0.2, {}};
    add(song, bassLine(Instrument::ChipBass, key, progression, "R.O.R.O.R.O.F.O.", 0, 32, -1));
    add(song, drums(Instrument::ChipNoise, "x.o.o.o.x.o.o.o.", 0, 32, 0.35));
    add(song, pitched(drums(Instrument::ChipNoise, "....x.......x...", 0, 32, 0.4), 40.0));
    // Steps of an eighth of a beat last 50 ms at 150 bpm, quick enough for a single voice to
    // suggest a whole chord.
    add(song, placed(arpeggio(Instrument::ChipLead, key, progression, 0, 8, 0, 0.125, 0.18), 0.3, 0.1));
    add(song, placed(melody(Instrument::ChipLead, key, progression, 8, 16, 7, 801, 0.35), -0.2, 0.1));
    add(song, placed(arpeggio(Instrument::ChipLead, key, progression, 24, 8, 0, 0.125, 0.18), 0.3, 0.1));
    add(song, placed(melody(Instrument::ChipLead, key, progression, 24, 8, 7, 802, 0.3), -0.2, 0.1));
    return mix(song);
}

Stereo minorWin()
{
    // A short fanfare: the C major triad climbed by brass, then held.
    Song song{132.0, 2, false, 0.6, {}};
    // The run reaches the high C at beat 1.5, and the held triad lands on beat 3 together with
    // crash, timpani and the last bass note. The snare's four rising sixteenths lead into it.
    add(song, notes(Instrument::Brass, 0.5,
                    {{0, 0.4, 60, 0.9}, {0.5, 0.4, 64, 0.9}, {1, 0.4, 67, 0.9}, {1.5, 0.9, 72, 1.0}, {2.5, 0.4, 67, 0.8},
                     {3, 4, 72, 1.0}, {3, 4, 76, 0.8}, {3, 4, 79, 0.8}}));
    add(song, notes(Instrument::Bass, 0.7, {{0, 1.4, 36, 1}, {1.5, 1.4, 43, 1}, {3, 4, 36, 1}}));
    add(song, notes(Instrument::Snare, 0.4, {{2, 0.25, 60, 0.5}, {2.25, 0.25, 60, 0.6}, {2.5, 0.25, 60, 0.8}, {2.75, 0.25, 60, 1}}));
    add(song, notes(Instrument::Crash, 0.35, {{3, 1, 60, 1}}));
    add(song, notes(Instrument::Timpani, 0.5, {{3, 1, 36, 1}}));
    add(song, placed(notes(Instrument::Bell, 0.25, {{3, 1, 84, 1}, {3.5, 1, 88, 0.8}, {4, 1, 91, 0.8}}), 0.4, 0.5));
    return mix(song);
}

Stereo minorWinFail()
{
    // The sad trombone: four falling notes, the last one wobbling.
    Song song{100.0, 2, false, 0.4, {}};
    // Pitches fall by a semitone each beat, from 55 to 52, and the last is held for three beats.
    add(song, notes(Instrument::Brass, 0.6, {{0, 0.8, 55, 1}, {1, 0.8, 54, 1}, {2, 0.8, 53, 1}, {3, 3.0, 52, 1}}));
    add(song, notes(Instrument::Bass, 0.5, {{3, 3.0, 40, 1}}));
    Stereo out = mix(song);
    // The last note's comic wobble: a slow tremolo over its length.
    double start = 3 * 60.0 / 100.0;
    // Runs on the finished mix, room included. The cosine starts at its top, so the gain leaves
    // 1.0 without a jump and then swings between 0.5 and 1.0 six times a second; as it never
    // exceeds 1, the peak set by mix holds.
    for (Samples& channel : out)
        applyCurve(channel, [=](double t) { return t < start ? 1.0 : 0.75 + 0.25 * std::cos(2.0 * std::numbers::pi * 6.0 * (t - start)); });
    return out;
}

Stereo gameOver()
{
    // A slow falling line in A minor over strings, ending on the tonic.
    Key key{57, MINOR};
    Song song{72.0, 2, false, 0.8, {}};
    // Negative degrees place the strings below the lead: -7, -5 and -3 are the A minor triad an
    // octave under the key, and the last chord is the same triad another octave down. It lasts
    // until beat 9, past the two bars, which works because a jingle's buses grow.
    add(song, placed(notes(Instrument::Strings, 0.3,
                           {{0, 1.9, key.pitch(-7), 1}, {0, 1.9, key.pitch(-5), 1}, {0, 1.9, key.pitch(-3), 1},
                            {2, 1.9, key.pitch(-9), 1}, {2, 1.9, key.pitch(-7), 1}, {2, 1.9, key.pitch(-5), 1},
                            {4, 1.9, key.pitch(-11), 1}, {4, 1.9, key.pitch(-8), 1}, {4, 1.9, key.pitch(-6), 1},
                            {6, 3.0, key.pitch(-14), 1}, {6, 3.0, key.pitch(-12), 1}, {6, 3.0, key.pitch(-10), 1}}),
                     0.0, 0.5));
    add(song, notes(Instrument::Lead, 0.4,
                    {{0, 0.9, key.pitch(4), 1}, {1, 0.9, key.pitch(2), 0.9}, {2, 0.9, key.pitch(3), 0.9},
                     {3, 0.9, key.pitch(1), 0.8}, {4, 0.9, key.pitch(2), 0.8}, {5, 0.9, key.pitch(-1), 0.8},
                     {6, 3.0, key.pitch(0), 0.9}}));
    add(song, notes(Instrument::Timpani, 0.5, {{6, 1, 33, 1}}));
    return mix(song);
}

Stereo suspense()
{
    // A low drone, a string tremolo creeping up by semitones, a timpani roll
    // swelling, and one last hit.
    Song song{120.0, 4, false, 0.7, {}};
    Part tremolo{Instrument::Strings, 0.3, -0.3, 0.4, {}};
    // Whole-number division raises the pitch by a semitone every eight notes, or two beats, from
    // 60 to 66. The 56 sixteenths end at beat 14, just where the final hit falls.
    for (int i = 0; i < 56; ++i)
        tremolo.notes.push_back({i * 0.25, 0.2, 60.0 + i / 8, 0.4 + 0.6 * i / 56.0});
    add(song, std::move(tremolo));
    add(song, notes(Instrument::Pad, 0.5, {{0, 14, 36, 1}, {0, 14, 43, 0.8}}));
    Part roll{Instrument::Timpani, 0.35, 0.2, 0.3, {}};
    // Here the division is fractional and spaces the strokes an eighth of a beat apart, from beat
    // 8 up to the hit at 14, while the velocity grows from 0.1 to almost 1.
    for (int i = 0; i < 48; ++i)
        roll.notes.push_back({8.0 + i / 8.0, 0.1, 36.0, 0.1 + 0.9 * i / 48.0});
    add(song, std::move(roll));
    // The top note, 61, lies a semitone above an octave of the lowest, 48, which gives the last
    // chord its harsh clash.
    add(song, notes(Instrument::Brass, 0.5, {{14, 2, 48, 1}, {14, 2, 55, 1}, {14, 2, 61, 1}}));
    add(song, notes(Instrument::Crash, 0.4, {{14, 1, 60, 1}}));
    add(song, notes(Instrument::Kick, 0.8, {{14, 1, 60, 1}}));
    return mix(song);
}

Stereo hallelujah()
{
    // A choir's "amen": C major swelling to F and back, a bell on top.
    Song song{90.0, 2, false, 0.75, {}};
    add(song, notes(Instrument::Choir, 0.4,
                    {{0, 3.5, 48, 1}, {0, 3.5, 55, 1}, {0, 3.5, 64, 1}, {0, 3.5, 67, 1},
                     {4, 3.5, 53, 1}, {4, 1.8, 57, 1}, {4, 3.5, 65, 1}, {4, 3.5, 69, 1},
                     {6, 2, 55, 1}, {6, 2, 64, 1}, {6, 2, 67, 1}, {6, 2, 72, 1}}));
    // The bell strikes at each change of chord, at beats 0, 4 and 6, with a note that belongs to
    // the new chord.
    add(song, placed(notes(Instrument::Bell, 0.2, {{0, 1, 84, 1}, {4, 1, 89, 1}, {6, 1, 91, 1}}), 0.3, 0.6));
    return mix(song);
}

} // namespace forge::audio::music
