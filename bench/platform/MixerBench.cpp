#include "platform/Mixer.h"
#include "support/OggEncoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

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
        mixer.setAttribute(channel, platform::ChannelAttribute::Volume, 0.5f);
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

}  // namespace
