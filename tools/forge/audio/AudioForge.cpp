#include "AudioForge.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <string_view>
#include <thread>

#include "OggCodec.h"

namespace forge::audio {

namespace {

// The game plays many sounds at once at full volume over its music: a busy
// wave adds up to about twice one loud sound's peak. Everything is made this
// much quieter than full scale (about -7 dB) so that such a mix stays clear
// of clipping, and music and effects keep their balance.
constexpr double MIX_HEADROOM = 0.45;
// Effects sit a little below the music's loudness and keep headroom, so that
// the lossy encoder's overshoot never reaches full scale.
constexpr double EFFECT_RMS = 0.16 * MIX_HEADROOM;
constexpr double MAX_PEAK = 0.89 * MIX_HEADROOM;
constexpr float DECODED_PEAK_LIMIT = float(0.95 * MIX_HEADROOM);
constexpr double SUBSONIC_HZ = 25.0;
constexpr float EFFECT_QUALITY = 0.4f;
constexpr float MUSIC_QUALITY = 0.35f;

} // namespace

std::vector<Samples> renderEntry(const AudioEntry& entry)
{
    std::vector<Samples> channels = entry.render();
    if (entry.kind != AudioKind::Sound) {
        // Music comes levelled to full scale.
        for (Samples& channel : channels)
            scale(channel, MIX_HEADROOM);
        return channels;
    }
    for (Samples& channel : channels) {
        // Nothing below hearing may waste headroom.
        if (entry.loop)
            filterLoop(channel, FilterType::HighPass, SUBSONIC_HZ);
        else
            filter(channel, FilterType::HighPass, constant(SUBSONIC_HZ));
        normalize(channel, EFFECT_RMS, MAX_PEAK);
        // Room tails outlast what can be heard; a sound ends where it falls
        // below -60 dB, which also frees its channel sooner.
        if (!entry.loop && peak(channel) > 0.0f) {
            channel.resize(std::max<size_t>(1, audibleLength(channel, 0.001f * peak(channel))));
            applyFades(channel, 0.0, 0.005);
        }
    }
    return channels;
}

std::vector<uint8_t> forgeEntry(const AudioEntry& entry)
{
    std::vector<Samples> channels = renderEntry(entry);
    float quality = entry.kind == AudioKind::Sound ? EFFECT_QUALITY : MUSIC_QUALITY;
    std::vector<uint8_t> bytes = encodeOgg(channels, quality);
    // The encoder may ring above a sharp peak; such a sound is made quieter
    // until what the game decodes stays clear of full scale.
    for (int attempt = 0; attempt < 4; ++attempt) {
        float decodedPeak = 0.0f;
        for (const Samples& channel : decodeOgg(bytes))
            decodedPeak = std::max(decodedPeak, peak(channel));
        if (decodedPeak <= DECODED_PEAK_LIMIT)
            break;
        for (Samples& channel : channels)
            scale(channel, MAX_PEAK / decodedPeak);
        bytes = encodeOgg(channels, quality);
    }
    return bytes;
}

std::vector<ForgedFile> forgeAudio(unsigned threads)
{
    // Two names may share one file; it is made once.
    std::vector<const AudioEntry*> jobs;
    std::set<std::string_view> seen;
    for (const AudioEntry& entry : audioCatalog())
        if (seen.insert(entry.file).second)
            jobs.push_back(&entry);

    std::vector<ForgedFile> files(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            files[i] = {jobs[i]->file, forgeEntry(*jobs[i])};
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    return files;
}

} // namespace forge::audio
