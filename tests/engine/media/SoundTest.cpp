/*
 * Checks sounds, their channels and streams against a mixer whose state can be read back. Tests
 * move time in two ways: advancing the clock matters for the minimum interval between starts, and
 * rendering frames moves playback positions and fades. Stepping the engine's mode from 3 down to 1
 * and back plays the loss and return of the device, which frees and reloads audio data. The
 * counters of resident bytes must follow each load and release, and they are compared with the
 * sizes the objects hold.
 */
#include "AudioFixture.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundStream.h"

#include <gtest/gtest.h>

using platform::ChannelState;

namespace {

using SoundTest = AudioTest;

TEST_F(SoundTest, TheMinimumIntervalRefusesStartsThatComeTooSoon)
{
    startAudio();
    Sound sound(0, 4, oggFile("pop.ogg", 1.0));
    sound.minInterval = 0.025;

    // A sound never played counts as started when the engine started.
    const double sinceStart = OXA_MEDIA->getTime();
    // The time since the start is 0.025 short of this interval, so the first play is refused;
    // moving the clock by 0.03 then lets it through.
    sound.minInterval = sinceStart + 0.025;
    sound.play();
    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 0);
    clock.advance(0.03);
    sound.play();
    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 1);
    sound.minInterval = 0.025;
    // 0.02 after the last start is under the interval of 0.025; the further 0.01 below makes it
    // 0.03 and the start is accepted.
    clock.advance(0.02);
    sound.play();
    // The refused channel ended with its object.
    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 1);
    clock.advance(0.01);
    sound.playAtFrequency(1.0f);
    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 2);

    // A refused channel kept by its owner is not started.
    SoundChannel kept(&sound);
    // No time has passed since the last accepted start, so the interval refuses this one.
    kept.play();
    EXPECT_FALSE(kept.bStarted);
    EXPECT_EQ(mixer().state(kept.channel), ChannelState::Stopped);
}

TEST_F(SoundTest, AtMostTheSoundsPlaybacksPlayAndTheFurthestGivesWay)
{
    startAudio();
    Sound sound(Sound::LOOP, 2, oggFile("hum.ogg", 1.0));
    SoundChannel first(&sound);
    first.play();
    render(300);
    SoundChannel second(&sound);
    second.play();
    render(100);
    SoundChannel third(&sound);
    // The limit is two. The first channel has played 400 frames and the second 100, so the first
    // is stopped and its handle has no position any more.
    third.play();

    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 2);
    EXPECT_EQ(mixer().position(first.channel), -1);
    EXPECT_EQ(mixer().state(second.channel), ChannelState::Playing);
    EXPECT_EQ(mixer().state(third.channel), ChannelState::Playing);

    // Starts from the sound itself obey the same limit and keep replacing older playbacks.
    for (int i = 0; i < 5; ++i) {
        sound.play();
        render(10);
    }
    EXPECT_EQ(mixer().sampleChannelCount(sound.pSample), 2);
}

TEST_F(SoundTest, FrequenciesAreRatiosUpTo100AndHertzAbove)
{
    startAudio();
    Sound sound(Sound::LOOP, 8, oggFile("tone.ogg", 1.0));
    struct Case {
        float value;
        int64_t framesPer1000;
    };
    // 33075 hertz is 1.5 times the file's rate of 22050, so it matches the ratio 1.5. Zero and
    // negative values play at the normal speed, and 100 still counts as a ratio.
    for (const Case c : {Case{1.5f, 1500}, Case{33075.0f, 1500}, Case{-2.0f, 1000}, Case{0.0f, 1000},
                         Case{0.004f, 4}, Case{100.0f, 100000}}) {
        SoundChannel channel(&sound);
        channel.setFrequency(c.value);
        channel.play();
        render(1000);
        // Within the fixed-point step's rounding.
        EXPECT_NEAR(double(mixer().position(channel.channel)),
                    double(c.framesPer1000 % mixer().length(channel.channel)), 1.0)
            << c.value;
        mixer().stop(channel.channel);
    }
}

TEST_F(SoundTest, AFadeToSilenceEndsThePlaybackAndASilentSettingDoesNot)
{
    startAudio();
    Sound sound(Sound::LOOP, 4, oggFile("loop.ogg", 1.0));
    SoundStream stream(SoundStream::LOOP, oggFile("music.ogg", 1.0));
    SoundChannel faded(&sound);
    faded.play();
    faded.setVolume(0, 0.25);
    SoundChannel silenced(&sound);
    silenced.play();
    // A change without a duration is a setting and not a fade, so this channel keeps running
    // unheard.
    silenced.setVolume(0, 0);
    stream.play();
    stream.setVolume(0, 0.25);
    // The stream counts as silent from the moment the fade is requested, not when it ends.
    EXPECT_TRUE(stream.bSilent);

    // A quarter of a second for the fade and ten frames to be past its end.
    render(kRate / 4 + 10);
    EXPECT_EQ(mixer().state(faded.channel), ChannelState::Stopped);
    EXPECT_EQ(mixer().state(silenced.channel), ChannelState::Playing);
    EXPECT_EQ(mixer().state(stream.pStream), ChannelState::Stopped);

    // A faded-out stream starts over at full volume.
    stream.play();
    EXPECT_FALSE(stream.bSilent);
    EXPECT_EQ(mixer().state(stream.pStream), ChannelState::Playing);
    // The replay begins at the first frame instead of where the fade had stopped it.
    EXPECT_EQ(mixer().position(stream.pStream), 0);
}

TEST_F(SoundTest, MutedAudioLoadsNothingAndFailsNowhere)
{
    OxaAudio& audio = startAudio(true);
    // Neither file exists: reading one would be fatal.
    Sound sound(0, 2, u"sfx/none.ogg");
    SoundStream stream(SoundStream::LOOP, u"sfx/none-music.ogg");
    sound.play();
    sound.playAtFrequency(2.0f);
    SoundChannel channel(&sound);
    channel.setVolume(0.5f, 1.0);
    channel.setPan(-1, 0);
    channel.play();
    stream.play(0.5f);
    stream.setVolume(0, 1.0);
    audio.setMusic(&stream);
    // Goes down to the lost device and back up, since reloading on the way up would also try to
    // read the files.
    for (auto [from, to] : {std::pair{3, 2}, {2, 1}, {1, 2}, {2, 3}})
        stepMode(from, to);
    sound.purgeUnused();
    stream.purgeUnused();

    // Handles of 0 and empty counters show that no call above got as far as loading.
    EXPECT_EQ(sound.pSample, 0u);
    EXPECT_EQ(stream.pStream, 0u);
    EXPECT_EQ(stream.sourceData.size(), 0u);
    EXPECT_EQ(residentSoundBytes, 0);
    EXPECT_EQ(residentStreamBytes, 0);
}

TEST_F(SoundTest, DelayedLoadingWaitsForTheFirstUse)
{
    startAudio();
    // The last argument puts off loading; without it the constructor loads the file.
    Sound sound(0, 2, oggFile("late.ogg", 0.5), true);
    SoundStream stream(0, oggFile("late-music.ogg", 0.5), true);
    EXPECT_EQ(sound.pSample, 0u);
    EXPECT_EQ(stream.pStream, 0u);
    EXPECT_EQ(residentSoundBytes + residentStreamBytes, 0);

    sound.play();
    stream.play();
    EXPECT_NE(sound.pSample, 0u);
    // A sound counts with the length reported for its loaded sample, a stream with the size of the
    // source data it holds.
    EXPECT_EQ(residentSoundBytes, int32_t(sound.info.lengthBytes));
    EXPECT_EQ(residentStreamBytes, int32_t(stream.sourceData.size()));
    EXPECT_EQ(mixer().state(stream.pStream), ChannelState::Playing);
}

TEST_F(SoundTest, ALostDeviceLetsSamplesGoAndTheNextPlayLoadsThemAgain)
{
    startAudio();
    Sound sound(0, 2, oggFile("pop.ogg", 0.5));
    Sound idle(0, 2, oggFile("idle.ogg", 0.5));
    const int32_t loaded = residentSoundBytes;
    EXPECT_GT(loaded, 0);

    stepMode(3, 2);
    // The step from 2 to 1 is where the samples go, and the counter returns to 0 with them.
    stepMode(2, 1);
    EXPECT_EQ(sound.pSample, 0u);
    EXPECT_EQ(residentSoundBytes, 0);
    stepMode(1, 2);
    stepMode(2, 3);
    sound.play();
    idle.play();
    // The counter must match the first load exactly; a release that was not subtracted would show
    // up here as a larger number.
    EXPECT_EQ(residentSoundBytes, loaded);

    // A purge lets go only a sample without channels.
    render(kRate);
    sound.play();
    sound.purgeUnused();
    idle.purgeUnused();
    EXPECT_NE(sound.pSample, 0u);
    EXPECT_EQ(idle.pSample, 0u);
}

TEST_F(SoundTest, AnAudibleStreamGoesOnWhereItWasAfterADeviceLoss)
{
    startAudio();
    for (const bool bSilent : {false, true}) {
        SoundStream stream(SoundStream::LOOP, oggFile("music.ogg", 2.0));
        stream.play();
        if (bSilent)
            stream.setVolume(0, 0);
        render(kRate / 2);
        const int64_t length = mixer().length(stream.pStream);
        const int64_t position = mixer().position(stream.pStream);
        ASSERT_EQ(position, kRate / 2);

        stepMode(3, 2);
        // These frames must not move the stream: its position after the reload is compared with
        // the one taken before the step to 2.
        render(1000);
        stepMode(2, 1);
        EXPECT_EQ(stream.pStream, 0u);
        EXPECT_EQ(stream.sourceData.size(), 0u);
        EXPECT_EQ(residentStreamBytes, 0);
        stepMode(1, 2);
        stepMode(2, 3);

        if (bSilent) {
            // A silent stream is not worth reloading, so it stays without a handle even when the
            // device is back.
            EXPECT_EQ(stream.pStream, 0u);
            continue;
        }
        // The place is kept as a fraction of the length while the stream is unloaded, and it is
        // used up by the restart.
        EXPECT_FLOAT_EQ(stream.resumeFraction, 0.0f);
        ASSERT_NE(stream.pStream, 0u);
        EXPECT_EQ(mixer().state(stream.pStream), ChannelState::Playing);
        // Within the rounding of a fraction of the length.
        EXPECT_NEAR(double(mixer().position(stream.pStream)), double(position), 2.0);
        EXPECT_EQ(mixer().length(stream.pStream), length);
        EXPECT_EQ(residentStreamBytes, int32_t(stream.sourceData.size()));
    }
}

TEST_F(SoundTest, PlayingAStreamThatPlaysChangesNothingAndAPurgeSparesIt)
{
    startAudio();
    SoundStream stream(0, oggFile("jingle.ogg", 1.0));
    stream.play();
    render(500);
    stream.play(0.5f);
    // A second play neither restarts the stream nor moves it from frame 500.
    EXPECT_EQ(mixer().position(stream.pStream), 500);
    stream.purgeUnused();
    ASSERT_NE(stream.pStream, 0u);

    // Once stopped, the stream may be purged, and its bytes leave the counter.
    mixer().stop(stream.pStream);
    stream.purgeUnused();
    EXPECT_EQ(stream.pStream, 0u);
    EXPECT_EQ(residentStreamBytes, 0);
}

}  // namespace

using SoundDeathTest = AudioTest;

TEST_F(SoundDeathTest, AFileThatIsNoSoundAndAChannelWithoutASoundAreFatal)
{
    startAudio();
    // The file exists and can be read, so the failure comes from its format and not from a missing
    // file.
    writeBytes(path("noise.ogg"), "this is no Ogg Vorbis file");
    const std::u16string noise = widePath("noise.ogg");
    // The patterns contain the failing statement and the function's name, so renaming either in
    // the engine means changing them here as well.
    EXPECT_EXIT(Sound(0, 1, noise), testing::ExitedWithCode(255),
                "Error: BASS_ERROR_FILEFORM\n Statement: pSample = .*Function: Sound::recreateSound");
    EXPECT_EXIT(SoundStream(0, noise), testing::ExitedWithCode(255),
                "Error: BASS_ERROR_FILEFORM\n Statement: pStream = .*Function: SoundStream::recreateSoundStream");
    EXPECT_EXIT(SoundChannel(nullptr), testing::ExitedWithCode(255),
                "Assertion failed\\.\n Statement: pSound != NULL\n Function: SoundChannel::SoundChannel");
}
