#include "platform/Mixer.h"
#include "support/OggEncoder.h"
#include "support/SideBySide.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

// SDL2_mixer mixes inside the callback it hands to SDL when it opens its
// audio device, on SDL's audio thread and at the device's pace. To time that
// mixing alone, on this thread and side by side with our mixer, this program
// stands in for SDL_OpenAudioDevice: while the baseline opens SDL2_mixer, the
// callback is kept and the device (SDL's dummy driver) gets a silent one in
// its place; the benchmark then calls the kept callback for each block, as
// the device would. Every other caller goes straight through to SDL.
namespace {

SDL_AudioCallback keptCallback = nullptr;
void* keptUserdata = nullptr;
bool bKeepingCallback = false;

void SDLCALL silence(void*, Uint8* stream, int bytes)
{
    SDL_memset(stream, 0, size_t(bytes));
}

}  // namespace

extern "C" SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char* device, int bCapture, const SDL_AudioSpec* desired,
                                                         SDL_AudioSpec* obtained, int allowedChanges)
{
    using Open = SDL_AudioDeviceID(SDLCALL*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    if (!open) {
        SDL_SetError("SDL_OpenAudioDevice is not in SDL's library");
        return 0;
    }
    if (!bKeepingCallback || !desired)
        return open(device, bCapture, desired, obtained, allowedChanges);
    keptCallback = desired->callback;
    keptUserdata = desired->userdata;
    SDL_AudioSpec silent = *desired;
    silent.callback = silence;
    silent.userdata = nullptr;
    return open(device, bCapture, &silent, obtained, allowedChanges);
}

namespace {

constexpr int kOutputRate = 44100;
constexpr int kBlockFrames = 1024;

std::vector<float> tone(int frames, int channels, int rate, double hertz)
{
    std::vector<float> out(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(0.3 * std::sin(2 * std::numbers::pi * hertz * double(i / size_t(channels)) / rate));
    return out;
}

// 32 channels as a busy moment of the game has them: mono and stereo
// samples at 22.05 and 44.1 kHz, pitched, panned, some of them sliding.
void startVoices(platform::Mixer& mixer, int count)
{
    for (int i = 0; i < count; ++i) {
        const int channels = 1 + i % 2;
        const int rate = i % 3 == 0 ? 44100 : 22050;
        const platform::AudioHandle sample =
            mixer.createSample(tone(rate, channels, rate, 200.0 + 37.0 * i), channels, rate, 1, true);
        const platform::AudioHandle channel = mixer.newChannel(sample);
        mixer.setAttribute(channel, platform::ChannelAttribute::Frequency, 0.8f + 0.02f * float(i));
        mixer.setAttribute(channel, platform::ChannelAttribute::Pan, -1.0f + float(i) / 16.0f);
        mixer.setAttribute(channel, platform::ChannelAttribute::Volume, 1.0f / 16.0f);
        if (i % 4 == 0)
            mixer.slideAttribute(channel, platform::ChannelAttribute::Volume, 1.0f, 3600.0);
        if (i % 4 == 1)
            mixer.slideAttribute(channel, platform::ChannelAttribute::Frequency, 2.0f, 3600.0);
        mixer.play(channel, false);
    }
}

// One iteration renders one second of 44.1 kHz stereo output: the time per
// iteration is the mixer's CPU time per second of sound.
void renderOneSecond(benchmark::State& state, platform::Mixer& mixer)
{
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (int done = 0; done < kOutputRate; done += kBlockFrames)
            mixer.render(out.data(), std::min(kBlockFrames, kOutputRate - done));
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Mixer32Voices(benchmark::State& state)
{
    platform::Mixer mixer(kOutputRate);
    startVoices(mixer, 32);
    renderOneSecond(state, mixer);
}
BENCHMARK(BM_Mixer32Voices)->Unit(benchmark::kMillisecond);

// The same with one of the 32 channels a looping music stream decoded on the fly.
void BM_Mixer31VoicesAndMusic(benchmark::State& state)
{
    platform::Mixer mixer(kOutputRate);
    startVoices(mixer, 31);
    const std::vector<uint8_t> music = encodeOgg(tone(5 * kOutputRate, 2, kOutputRate, 330.0), 2, kOutputRate);
    const platform::AudioHandle stream = mixer.createStream(music, true);
    mixer.play(stream, true);
    renderOneSecond(state, mixer);
}
BENCHMARK(BM_Mixer31VoicesAndMusic)->Unit(benchmark::kMillisecond);

// SDL2_mixer with 32 channels of one sound, opened on the dummy driver in
// the output format, its callback kept (see above).
class SdlMixerBaseline {
public:
    SdlMixerBaseline(std::vector<float>& sound, int voices, int volume)
    {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        bKeepingCallback = true;
        const int opened = Mix_OpenAudioDevice(kOutputRate, AUDIO_F32SYS, 2, kBlockFrames, nullptr, 0);
        bKeepingCallback = false;
        if (opened != 0 || !keptCallback)
            return;
        Mix_AllocateChannels(voices);
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.data()), Uint32(sound.size() * sizeof(float)));
        for (int i = 0; chunk && i < voices; ++i) {
            Mix_Volume(i, volume);
            Mix_PlayChannel(i, chunk, -1);
        }
    }

    ~SdlMixerBaseline()
    {
        if (chunk) {
            Mix_HaltChannel(-1);
            Mix_FreeChunk(chunk);
        }
        if (keptCallback)
            Mix_CloseAudio();
        keptCallback = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    bool isReady() const { return chunk != nullptr; }

    void mix(float* out, int frames) { keptCallback(keptUserdata, reinterpret_cast<Uint8*>(out), frames * 8); }

private:
    Mix_Chunk* chunk = nullptr;
};

// 32 voices of one looping sound at the output rate and a sixteenth of full
// volume, centred, mixed by our mixer and by SDL2_mixer alternately, one
// second of sound each per iteration. mixer_over_sdl_mixer is our mixer's
// time over SDL2_mixer's.
void BM_Mixer32VoicesAgainstSdlMixer(benchmark::State& state)
{
    constexpr int kVoices = 32;
    std::vector<float> sound = tone(kOutputRate, 2, kOutputRate, 440.0);
    platform::Mixer mixer(kOutputRate);
    const platform::AudioHandle sample = mixer.createSample(sound, 2, kOutputRate, kVoices, true);
    for (int i = 0; i < kVoices; ++i) {
        const platform::AudioHandle channel = mixer.newChannel(sample);
        mixer.setAttribute(channel, platform::ChannelAttribute::Volume, 1.0f / 16.0f);
        mixer.play(channel, false);
    }
    SdlMixerBaseline baseline(sound, kVoices, MIX_MAX_VOLUME / 16);
    if (!baseline.isReady()) {
        state.SkipWithError(("SDL2_mixer did not open: " + std::string(SDL_GetError())).c_str());
        return;
    }
    // Both mix the same sound to the same output (no clipping at this
    // volume), so both do the same work.
    std::vector<float> ours(2 * kBlockFrames);
    std::vector<float> theirs(2 * kBlockFrames);
    mixer.render(ours.data(), kBlockFrames);
    baseline.mix(theirs.data(), kBlockFrames);
    for (size_t i = 0; i < ours.size(); ++i) {
        if (std::abs(ours[i] - theirs[i]) > 1e-5f) {
            state.SkipWithError("SDL2_mixer's output differs from the mixer's");
            return;
        }
    }
    const auto oneSecond = [](auto mix) {
        for (int done = 0; done < kOutputRate; done += kBlockFrames)
            mix(std::min(kBlockFrames, kOutputRate - done));
    };
    std::vector<float> out(2 * kBlockFrames);
    SideBySide side;
    for (auto _ : state) {
        side.engine([&] { oneSecond([&](int frames) { mixer.render(out.data(), frames); }); });
        benchmark::DoNotOptimize(out.data());
        side.baseline([&] { oneSecond([&](int frames) { baseline.mix(out.data(), frames); }); });
        benchmark::DoNotOptimize(out.data());
    }
    side.report(state, "mixer", "sdl_mixer", kOutputRate);
    state.counters["mixer_over_sdl_mixer"] = state.counters["mixer_ns"] / state.counters["sdl_mixer_ns"];
}
BENCHMARK(BM_Mixer32VoicesAgainstSdlMixer)->Unit(benchmark::kMillisecond);

}  // namespace
