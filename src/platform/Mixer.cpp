/*
 * Keeps decoded samples and playing voices in two slot tables and mixes the voices into
 * interleaved stereo. Callers hold only handles; each use looks the slot up again and compares tag
 * and generation, so a reused slot rejects its old handles. Public calls that touch this state
 * take the one mutex, while the private helpers expect it to be held already. Rendering works in
 * short chunks under the same mutex: it advances the group gains, lets each playing voice add
 * itself to the buffer, ends those that report they are finished, and clamps the sum.
 */
#include "platform/Mixer.h"

#include "platform/OggDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// A handle holds the tag in its top 2 bits, the generation in the next 14 and the slot index in
// the low 16, which is why a table stops at 0x10000 slots. Neither tag is zero, so a valid handle
// is never 0.
constexpr uint32_t kSampleTag = 1u << 30;
constexpr uint32_t kChannelTag = 2u << 30;
constexpr uint32_t kTagMask = 3u << 30;
constexpr uint16_t kGenerationMask = 0x3FFF;
constexpr size_t kMaxSlots = 0x10000;

constexpr int kChunkFrames = 256;
constexpr int kDecodeFrames = 4096;
// Group volume changes are ramped over this long, in seconds.
constexpr double kGroupRampSeconds = 0.005;
// The highest playback rate, as a multiple of the output rate.
constexpr float kMaxSpeedUp = 100.0f;
// Frequencies up to this value are ratios of the source's own rate.
constexpr float kHighestRatio = 100.0f;

AudioHandle makeHandle(uint32_t tag, uint16_t generation, size_t index)
{
    // Sample slot 5 in generation 1 becomes 0x40010005.
    return tag | (uint32_t(generation & kGenerationMask) << 16) | uint32_t(index);
}

size_t handleIndex(AudioHandle handle)
{
    return handle & 0xFFFF;
}

uint16_t handleGeneration(AudioHandle handle)
{
    return uint16_t((handle >> 16) & kGenerationMask);
}

bool isSupportedRate(int rate)
{
    return rate == 11025 || rate == 22050 || rate == 44100;
}

int groupOf(const Voice& voice)
{
    // The result indexes groupGain, groupSlide and the gains of renderChunk, so the VolumeGroup
    // values must stay 0 and 1.
    return voice.kind == Voice::Kind::Stream ? int(VolumeGroup::Streams) : int(VolumeGroup::Samples);
}

}  // namespace

Mixer::Mixer(int outputRate) : rate(isSupportedRate(outputRate) ? outputRate : kDefaultOutputRate)
{
}

bool Mixer::fail(AudioError failure)
{
    // Records the reason and returns false, so that a caller can fail in one statement; refuse
    // does the same for calls that return a handle. The mutex must be held.
    error = failure;
    return false;
}

AudioHandle Mixer::refuse(AudioError failure)
{
    error = failure;
    return 0;
}

AudioError Mixer::lastError()
{
    std::lock_guard lock(mutex);
    return error;
}

int64_t Mixer::framesOf(double seconds) const
{
    // A day is far beyond any fade and keeps the frame count in range.
    if (!(seconds >= 0.0 && seconds <= 86400.0))
        return -1;
    return std::llround(seconds * rate);
}

// ----- samples -----

AudioHandle Mixer::loadSample(std::span<const uint8_t> oggFile, int maxPlaybacks, bool bLoop)
{
    // Decoding happens before the lock is taken, so a long file does not hold up the rendering
    // thread.
    OggDecoder decoder;
    const AudioError opened = decoder.open(oggFile);
    auto data = std::make_shared<SampleData>();
    if (opened == AudioError::Ok) {
        data->channels = decoder.channels();
        data->frequency = decoder.frequency();
        std::vector<float> chunk(size_t(kDecodeFrames) * size_t(data->channels));
        while (const int frames = decoder.read(chunk.data(), kDecodeFrames))
            data->frames.insert(data->frames.end(), chunk.begin(), chunk.begin() + frames * data->channels);
        data->length = int64_t(data->frames.size()) / data->channels;
    }
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    if (opened != AudioError::Ok)
        return refuse(opened);
    return addSample(std::move(data), maxPlaybacks, bLoop);
}

AudioHandle Mixer::createSample(std::span<const float> frames, int channels, int frequency, int maxPlaybacks,
                                bool bLoop)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    // The channel test comes first, so the remainder is never taken with a divisor of 0.
    if ((channels != 1 && channels != 2) || frequency <= 0 || frames.size() % size_t(channels) != 0)
        return refuse(AudioError::Format);
    auto data = std::make_shared<SampleData>();
    data->frames.assign(frames.begin(), frames.end());
    data->channels = channels;
    data->frequency = frequency;
    data->length = int64_t(frames.size()) / channels;
    return addSample(std::move(data), maxPlaybacks, bLoop);
}

AudioHandle Mixer::addSample(std::shared_ptr<const SampleData> data, int maxPlaybacks, bool bLoop)
{
    // An empty sample is refused here for both ways of creating one. Requiring at least one
    // playback also ensures that takeOverVictim has a voice to offer once the limit is reached.
    if (maxPlaybacks < 1 || data->length == 0)
        return refuse(AudioError::IllegalParameter);
    // Freed slots are reused before the table grows, and the slot keeps the generation that
    // freeSample raised.
    auto slot = std::find_if(samples.begin(), samples.end(), [](const SampleSlot& s) { return !s.bUsed; });
    if (slot == samples.end()) {
        if (samples.size() >= kMaxSlots)
            return refuse(AudioError::NoChannel);
        slot = samples.emplace(samples.end());
    }
    slot->bUsed = true;
    slot->data = std::move(data);
    slot->maxPlaybacks = maxPlaybacks;
    slot->bLoop = bLoop;
    return makeHandle(kSampleTag, slot->generation, size_t(slot - samples.begin()));
}

Mixer::SampleSlot* Mixer::findSample(AudioHandle handle)
{
    // The checks run from cheap to specific, with the index tested before the slot is read. A
    // failed lookup sets the Handle error itself, so callers only need to return.
    const size_t index = handleIndex(handle);
    if ((handle & kTagMask) == kSampleTag && index < samples.size() && samples[index].bUsed
        && samples[index].generation == handleGeneration(handle))
        return &samples[index];
    fail(AudioError::Handle);
    return nullptr;
}

bool Mixer::freeSample(AudioHandle sample)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    SampleSlot* slot = findSample(sample);
    if (!slot)
        return false;
    // The sample's voices go first, while its handle still identifies them.
    for (Voice& voice : voices) {
        if (voice.bUsed && voice.kind == Voice::Kind::Sample && voice.sample == sample)
            releaseVoice(voice);
    }
    slot->bUsed = false;
    slot->data.reset();
    // Raising the generation makes the old handle fail in findSample even after the slot is
    // reused; the mask keeps the number within its 14 bits.
    slot->generation = uint16_t((slot->generation + 1) & kGenerationMask);
    return true;
}

bool Mixer::getSampleInfo(AudioHandle sample, SampleInfo& info)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    const SampleSlot* slot = findSample(sample);
    if (!slot)
        return false;
    info.frequency = slot->data->frequency;
    info.channels = slot->data->channels;
    info.lengthFrames = slot->data->length;
    info.lengthBytes = int64_t(slot->data->frames.size() * sizeof(float));
    info.maxPlaybacks = slot->maxPlaybacks;
    info.bLoop = slot->bLoop;
    return true;
}

int Mixer::sampleChannelCount(AudioHandle sample)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    if (!findSample(sample))
        return 0;
    // Voices that were created but not started count as well, just as they do towards the limit in
    // takeOverVictim.
    return int(std::count_if(voices.begin(), voices.end(), [sample](const Voice& voice) {
        return voice.bUsed && voice.kind == Voice::Kind::Sample && voice.sample == sample;
    }));
}

AudioHandle Mixer::newChannel(AudioHandle sample)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    const SampleSlot* slot = findSample(sample);
    if (!slot)
        return 0;
    const std::shared_ptr<const SampleData> data = slot->data;
    const bool bLoop = slot->bLoop;
    // The victim is released before a voice is allocated, so its slot is free for reuse and the
    // number of channels stays within maxPlaybacks.
    if (Voice* victim = takeOverVictim(sample))
        releaseVoice(*victim);
    Voice* voice = nullptr;
    const AudioHandle handle = allocateVoice(voice);
    if (!handle)
        return 0;
    voice->kind = Voice::Kind::Sample;
    voice->sample = sample;
    // The voice shares ownership of the decoded data, so nothing is copied for each channel.
    voice->sampleData = data;
    voice->bSampleLoops = bLoop;
    voice->sourceRate = float(data->frequency);
    voice->setFrequency(voice->sourceRate);
    return handle;
}

// When all channels the sample may have exist, the one that has played
// furthest gives way; among equals the oldest.
Voice* Mixer::takeOverVictim(AudioHandle sample)
{
    // Not null here, because newChannel has already found the sample under the same lock.
    const SampleSlot* slot = findSample(sample);
    int count = 0;
    Voice* victim = nullptr;
    for (Voice& voice : voices) {
        if (!voice.bUsed || voice.kind != Voice::Kind::Sample || voice.sample != sample)
            continue;
        ++count;
        // Position is compared first, then the fraction between two frames, then the serial, where
        // the lower number is the older voice. With voices at 500, 900 and 900 and equal
        // fractions, the older of the two at 900 is chosen.
        if (!victim || voice.position > victim->position
            || (voice.position == victim->position && voice.fraction > victim->fraction)
            || (voice.position == victim->position && voice.fraction == victim->fraction
                && voice.serial < victim->serial))
            victim = &voice;
    }
    return count >= slot->maxPlaybacks ? victim : nullptr;
}

// ----- streams -----

AudioHandle Mixer::createStream(std::span<const uint8_t> oggFile, bool bLoop)
{
    // The file is opened outside the lock, and the decoder then moves into the voice's
    // StreamSource, which keeps it for decoding during playback.
    auto decoder = std::make_unique<OggDecoder>();
    const AudioError opened = decoder->open(oggFile);
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    if (opened != AudioError::Ok)
        return refuse(opened);
    Voice* voice = nullptr;
    const AudioHandle handle = allocateVoice(voice);
    if (!handle)
        return 0;
    voice->kind = Voice::Kind::Stream;
    voice->stream = std::make_unique<StreamSource>(std::move(decoder), bLoop);
    voice->sourceRate = float(voice->stream->frequency());
    voice->setFrequency(voice->sourceRate);
    return handle;
}

bool Mixer::freeStream(AudioHandle stream)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(stream);
    if (!voice)
        return false;
    // A sample channel carries the same tag as a stream, so findVoice accepts it and the kind has
    // to be checked here.
    if (voice->kind != Voice::Kind::Stream)
        return fail(AudioError::Handle);
    releaseVoice(*voice);
    return true;
}

// ----- channels -----

AudioHandle Mixer::allocateVoice(Voice*& voice)
{
    auto slot = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.bUsed; });
    if (slot == voices.end()) {
        if (voices.size() >= kMaxSlots)
            return refuse(AudioError::NoChannel);
        // Growing the table can move the voices, so a Voice pointer obtained earlier must not be
        // used after this call.
        slot = voices.emplace(voices.end());
    }
    // The slot is reset to defaults but keeps its generation, which releaseVoice has already
    // raised; resetting that as well would bring old handles back to life. The caller fills in the
    // kind, the source and the frequency.
    const uint16_t generation = slot->generation;
    *slot = Voice{};
    slot->generation = generation;
    slot->bUsed = true;
    slot->serial = nextSerial++;
    slot->outputRate = rate;
    voice = &*slot;
    return makeHandle(kChannelTag, generation, size_t(slot - voices.begin()));
}

void Mixer::releaseVoice(Voice& voice)
{
    // The next generation is read before the reset wipes it. Assigning a fresh Voice also drops
    // the sample reference or the stream, and the slot stays in the table, so loops over voices
    // may call this while iterating.
    const uint16_t generation = uint16_t((voice.generation + 1) & kGenerationMask);
    voice = Voice{};
    voice.generation = generation;
}

// A sample channel is gone once it ends; a stream stays, halted.
void Mixer::endPlayback(Voice& voice)
{
    if (voice.kind == Voice::Kind::Sample) {
        releaseVoice(voice);
        return;
    }
    voice.bPlaying = false;
    // Cleared so that a stream started again later does not inherit the pending stop of an earlier
    // fade.
    voice.bStopAfterFade = false;
}

Voice* Mixer::findVoice(AudioHandle handle)
{
    const size_t index = handleIndex(handle);
    if ((handle & kTagMask) == kChannelTag && index < voices.size() && voices[index].bUsed
        && voices[index].generation == handleGeneration(handle))
        return &voices[index];
    fail(AudioError::Handle);
    return nullptr;
}

bool Mixer::play(AudioHandle channel, bool bRestart)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(channel);
    if (!voice)
        return false;
    // Without a restart a halted stream goes on from where it stopped. With one, the voice's own
    // position and the stream's decoder must both go back, since each keeps its place.
    if (bRestart) {
        voice->position = 0;
        voice->fraction = 0;
        if (voice->kind == Voice::Kind::Stream)
            voice->stream->restartAt(0);
    }
    voice->bPlaying = true;
    return true;
}

bool Mixer::stop(AudioHandle channel)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(channel);
    if (!voice)
        return false;
    endPlayback(*voice);
    return true;
}

ChannelState Mixer::state(AudioHandle channel)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    const Voice* voice = findVoice(channel);
    // An unknown handle reads as Stopped, but lastError still reports Handle.
    return voice && voice->bPlaying ? ChannelState::Playing : ChannelState::Stopped;
}

int64_t Mixer::length(AudioHandle channel)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    const Voice* voice = findVoice(channel);
    return voice ? voice->sourceLength() : -1;
}

int64_t Mixer::position(AudioHandle channel)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    const Voice* voice = findVoice(channel);
    if (!voice)
        return -1;
    const int64_t sourceLength = voice->sourceLength();
    // The stored position of a looping voice can run past the end: 2500 in a source of 1000 frames
    // is reported as 500. The length test avoids a remainder by 0.
    if (voice->loops() && sourceLength > 0)
        return voice->position % sourceLength;
    return std::min(voice->position, sourceLength);
}

bool Mixer::setPosition(AudioHandle channel, int64_t frame)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(channel);
    if (!voice)
        return false;
    if (frame < 0 || frame >= voice->sourceLength())
        return fail(AudioError::Position);
    // The stream moves first; if it cannot, the voice keeps its old position and fraction.
    if (voice->kind == Voice::Kind::Stream && !voice->stream->restartAt(frame))
        return fail(AudioError::Position);
    voice->position = frame;
    voice->fraction = 0;
    return true;
}

float Mixer::resolveFrequency(const Voice& voice, float value) const
{
    // For a 44100 Hz source, 0.5 gives 22050 Hz, 100 is still a ratio, 101 means 101 Hz, and 0 or
    // less gives 44100 Hz. The cap depends on the output rate: at 22050 Hz out, nothing exceeds
    // 2205000 Hz.
    float hertz = value;
    if (value <= 0.0f)
        hertz = voice.sourceRate;
    else if (value <= kHighestRatio)
        hertz = value * voice.sourceRate;
    return std::min(hertz, kMaxSpeedUp * float(rate));
}

bool Mixer::setAttribute(AudioHandle channel, ChannelAttribute attribute, float value)
{
    return slideAttribute(channel, attribute, value, 0.0);
}

bool Mixer::slideAttribute(AudioHandle channel, ChannelAttribute attribute, float target, double seconds)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(channel);
    if (!voice)
        return false;
    // Time and target are checked before anything changes, so a refused call leaves the running
    // slide alone. NaN and infinity are refused because clamping would not remove a NaN.
    const int64_t frames = framesOf(seconds);
    if (frames < 0 || !std::isfinite(target))
        return fail(AudioError::IllegalParameter);
    switch (attribute) {
    case ChannelAttribute::Frequency:
        target = resolveFrequency(*voice, target);
        // A slide starts from the present value, so a new one takes over halfway through an old
        // one without a jump. With no frames to slide over, the value is also set directly, so it
        // holds before the next render.
        voice->frequencySlide.begin(voice->frequency, target, frames);
        if (frames == 0)
            voice->setFrequency(target);
        break;
    case ChannelAttribute::Volume:
        target = std::clamp(target, 0.0f, 1.0f);
        voice->volumeSlide.begin(voice->volume, target, frames);
        // Any new volume calls off the stop that fadeOutAndStop had scheduled; otherwise the
        // channel could end when this slide finishes.
        voice->bStopAfterFade = false;
        if (frames == 0)
            voice->volume = target;
        break;
    case ChannelAttribute::Pan:
        target = std::clamp(target, -1.0f, 1.0f);
        voice->panSlide.begin(voice->pan, target, frames);
        if (frames == 0)
            voice->pan = target;
        break;
    }
    return true;
}

bool Mixer::fadeOutAndStop(AudioHandle channel, double seconds)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    Voice* voice = findVoice(channel);
    if (!voice)
        return false;
    const int64_t frames = framesOf(seconds);
    if (frames < 0)
        return fail(AudioError::IllegalParameter);
    // Without a fade the channel ends now. The volume and slide still matter for a stream, which
    // survives endPlayback and stays at volume 0 until it is set again.
    if (frames == 0) {
        voice->volume = 0.0f;
        voice->volumeSlide.cancel();
        endPlayback(*voice);
        return true;
    }
    voice->volumeSlide.begin(voice->volume, 0.0f, frames);
    voice->bStopAfterFade = true;
    return true;
}

// ----- everything at once -----

void Mixer::setGroupVolume(VolumeGroup group, float volume)
{
    std::lock_guard lock(mutex);
    error = AudioError::Ok;
    if (!std::isfinite(volume)) {
        fail(AudioError::IllegalParameter);
        return;
    }
    const int g = int(group);
    groupVolumeSet[g] = std::clamp(volume, 0.0f, 1.0f);
    // The ramp starts at the gain now in use, not at the last target, so a change during a ramp
    // stays smooth. At 22050 Hz it lasts 110 frames.
    groupSlide[g].begin(groupGain[g], groupVolumeSet[g], std::max<int64_t>(1, framesOf(kGroupRampSeconds)));
}

float Mixer::groupVolume(VolumeGroup group)
{
    std::lock_guard lock(mutex);
    return groupVolumeSet[int(group)];
}

void Mixer::pauseAll()
{
    std::lock_guard lock(mutex);
    bPaused = true;
}

void Mixer::resumeAll()
{
    std::lock_guard lock(mutex);
    bPaused = false;
}

bool Mixer::isPaused()
{
    std::lock_guard lock(mutex);
    return bPaused;
}

void Mixer::stopAll()
{
    std::lock_guard lock(mutex);
    for (Voice& voice : voices) {
        // Sample voices are released here and their handles die; streams are only halted and keep
        // theirs.
        if (voice.bUsed)
            endPlayback(voice);
    }
}

float Mixer::cpuLoad()
{
    std::lock_guard lock(mutex);
    return load;
}

// ----- rendering -----

void Mixer::renderChunk(float* out, int frames)
{
    // The buffer is cleared first because voices add to it, and because it has to be silent while
    // paused.
    std::fill(out, out + 2 * frames, 0.0f);
    // Leaving before the gains and voices are touched is what freezes slides, ramps and positions
    // during a pause.
    if (bPaused)
        return;
    // Holds one gain per frame, so frames must not exceed kChunkFrames. The ramps are computed
    // once per chunk, before the voices, so that all voices of a group get the same gain in the
    // same frame.
    float gains[2][kChunkFrames];
    for (int g = 0; g < 2; ++g) {
        for (int f = 0; f < frames; ++f) {
            if (groupSlide[g].isActive())
                groupGain[g] = groupSlide[g].next();
            gains[g][f] = groupGain[g];
        }
    }
    for (Voice& voice : voices) {
        // A false result from mix means the voice is finished; a sample's slot becomes free at
        // once, a stream stays halted.
        if (voice.bUsed && voice.bPlaying && !voice.mix(out, frames, gains[groupOf(voice)]))
            endPlayback(voice);
    }
    // Clamped only after all voices are summed, so that loud and opposite signals can cancel out
    // first.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

void Mixer::render(float* out, int frames)
{
    std::lock_guard lock(mutex);
    const Clock::time_point begin = Clock::now();
    // 600 frames are rendered as 256, 256 and 88; out advances by two floats per frame. The lock
    // is held throughout, so calls from other threads take effect between renders, not within one.
    for (int done = 0; done < frames; done += kChunkFrames)
        renderChunk(out + 2 * done, std::min(kChunkFrames, frames - done));
    measuredNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
    measuredFrames += std::max(frames, 0);
    // The load is renewed after at least half a second of output and then starts afresh: 5 ms
    // spent on 11025 frames at 22050 Hz is 5 / 500, or 1 percent.
    if (measuredFrames >= rate / 2) {
        load = float(100.0 * double(measuredNanoseconds) * 1e-9 / (double(measuredFrames) / rate));
        measuredNanoseconds = 0;
        measuredFrames = 0;
    }
}

void Mixer::render(int16_t* out, int frames)
{
    float chunk[2 * kChunkFrames];
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int n = std::min(kChunkFrames, frames - done);
        // The float version takes the mutex for each chunk. Locking here as well would deadlock,
        // since std::mutex is not recursive.
        render(chunk, n);
        // The clamp to [-1, 1] keeps the product within -32767 to 32767, so the conversion cannot
        // overflow.
        for (int i = 0; i < 2 * n; ++i)
            out[2 * done + i] = int16_t(std::lrint(chunk[i] * 32767.0f));
    }
}

}  // namespace platform
