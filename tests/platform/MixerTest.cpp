/*
 * Drives a Mixer without a sound device: the tests set up samples and streams, pull output with
 * render and compare it with values worked out by hand. Time passes for the mixer only while it
 * renders, so a test places its calls on exact output frames by the number it renders in between.
 * Most sources run at the output rate, where one output frame uses one source frame. Two kinds of
 * handle behave differently: a sample's channel is gone once it ends or is stopped, while a stream
 * keeps its handle until it is freed.
 */
#include "platform/Mixer.h"
#include "platform/OggDecoder.h"
#include "support/OggEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using platform::AudioError;
using platform::AudioHandle;
using platform::ChannelAttribute;
using platform::ChannelState;
using platform::Mixer;
using platform::VolumeGroup;

namespace {

constexpr int kRate = 22050;

// Two floats side by side, so that an array of Frame has the interleaved layout render writes.
struct Frame {
    float left;
    float right;
};

// Moves the mixer on by this many frames, which is why some tests call it and drop the result.
// frames must be at least 1, as out[0] is used. The -9 shows up wherever render writes nothing.
std::vector<Frame> render(Mixer& mixer, int frames)
{
    std::vector<Frame> out(size_t(frames), Frame{-9.0f, -9.0f});
    mixer.render(&out[0].left, frames);
    return out;
}

// The time of a whole number of output frames, as callers pass it.
double secondsOf(int frames)
{
    return double(frames) / kRate;
}

// A level sound makes the output show the gain alone: at full volume and centred, both sides equal
// value. Its 1000 frames are the length that later tests count on.
AudioHandle constantSample(Mixer& mixer, float value, int maxPlaybacks = 1, bool bLoop = true)
{
    const std::vector<float> frames(1000, value);
    return mixer.createSample(frames, 1, kRate, maxPlaybacks, bLoop);
}

// Frame i holds i / 4000: linear interpolation reproduces it exactly.
AudioHandle rampSample(Mixer& mixer, int length, int frequency = kRate)
{
    std::vector<float> frames(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        frames[size_t(i)] = float(i) / 4000.0f;
    return mixer.createSample(frames, 1, frequency, 1, false);
}

// A new channel is silent until play, so this does both steps. A refused start fails the test but
// still returns the handle.
AudioHandle playing(Mixer& mixer, AudioHandle sample)
{
    const AudioHandle channel = mixer.newChannel(sample);
    EXPECT_TRUE(mixer.play(channel, false));
    return channel;
}

// The phase differs by one radian per channel, so left and right can be told apart.
std::vector<float> sine(int frames, int channels, double hertz)
{
    std::vector<float> out(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            out[size_t(i * channels + c)] = float(0.5 * std::sin(2 * std::numbers::pi * hertz * i / kRate + c));
    }
    return out;
}

// Decodes in one go for comparison with what the mixer plays. The buffer is sized by the length
// the decoder announces, and the last check holds it to that length.
std::vector<float> decodeAll(const std::vector<uint8_t>& ogg)
{
    platform::OggDecoder decoder;
    EXPECT_EQ(decoder.open(ogg), AudioError::Ok);
    std::vector<float> out(size_t(decoder.lengthFrames() * decoder.channels()));
    size_t done = 0;
    // read counts in frames and done in floats, hence the division and the multiplication by the
    // channels. The loop ends when read returns 0, at the end of the data or when no room is left.
    while (const int n = decoder.read(out.data() + done, int(out.size() - done) / decoder.channels()))
        done += size_t(n * decoder.channels());
    EXPECT_EQ(done, out.size());
    return out;
}

// ----- slides -----

struct SlideCase {
    const char* name;
    ChannelAttribute attribute;
    float from;
    float to;
    // The output frame that a constant sound of 1.0 must give at this value of the attribute.
    std::function<Frame(float value)> expected;
};

TEST(MixerSlides, VolumeAndPanMoveLinearlyFrameByFrameAndHoldTheTarget)
{
    const SlideCase cases[] = {
        {"volume", ChannelAttribute::Volume, 1.0f, 0.5f, [](float v) { return Frame{v, v}; }},
        {"pan", ChannelAttribute::Pan, -1.0f, 1.0f,
         [](float p) { return Frame{std::min(1.0f, 1.0f - p), std::min(1.0f, 1.0f + p)}; }},
    };
    constexpr int kSlideFrames = 100;
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        const AudioHandle channel = playing(mixer, constantSample(mixer, 1.0f));
        // Sets the starting point at once; the slide then leaves from there.
        ASSERT_TRUE(mixer.setAttribute(channel, c.attribute, c.from));
        ASSERT_TRUE(mixer.slideAttribute(channel, c.attribute, c.to, secondsOf(kSlideFrames)));
        const std::vector<Frame> out = render(mixer, kSlideFrames + 50);
        for (int k = 0; k < kSlideFrames + 50; ++k) {
            // Frame k has already taken k + 1 steps: volume from 1 to 0.5 over 100 frames gives
            // 0.995 in frame 0 and 0.5 in frame 99, and the 50 frames after that hold the target.
            const float value = k < kSlideFrames ? c.from + (c.to - c.from) * float(k + 1) / kSlideFrames : c.to;
            EXPECT_NEAR(out[size_t(k)].left, c.expected(value).left, 1e-6) << k;
            EXPECT_NEAR(out[size_t(k)].right, c.expected(value).right, 1e-6) << k;
        }
        EXPECT_EQ(mixer.state(channel), ChannelState::Playing);
    }
}

TEST(MixerSlides, FrequencySlidesLinearlyInHertz)
{
    Mixer mixer(kRate);
    const AudioHandle channel = playing(mixer, rampSample(mixer, 4000));
    // From the sample's own rate to twice it over 1000 frames, then on at
    // double speed: frame k of the slide steps 1 + (k + 1) / 1000 frames.
    ASSERT_TRUE(mixer.slideAttribute(channel, ChannelAttribute::Frequency, 2.0f, secondsOf(1000)));
    const std::vector<Frame> out = render(mixer, 1100);
    double position = 0.0;
    for (int k = 0; k < 1100; ++k) {
        // The ramp sample holds position / 4000, so the output tells directly where in the sound
        // each frame was read. The position moves on after the comparison, as it does in the
        // mixer.
        ASSERT_NEAR(out[size_t(k)].left, position / 4000.0, 1e-6) << k;
        position += k < 1000 ? 1.0 + (k + 1) / 1000.0 : 2.0;
    }
    // The slide covers 1000 + 500.5 source frames and the 100 frames behind it another 200, which
    // makes 1700.5; the position reports whole frames.
    EXPECT_EQ(mixer.position(channel), 1700);
}

TEST(MixerSlides, AFadeToSilenceEndsTheChannelOnAZeroFrame)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.8f);
    const AudioHandle channel = playing(mixer, sample);
    ASSERT_TRUE(mixer.fadeOutAndStop(channel, secondsOf(200)));
    const std::vector<Frame> out = render(mixer, 300);
    for (int k = 0; k < 200; ++k)
        EXPECT_NEAR(out[size_t(k)].left, 0.8f * (1.0f - float(k + 1) / 200), 1e-6) << k;
    // Exactly zero in the fade's last frame, so the channel ends without a jump.
    EXPECT_EQ(out[199].left, 0.0f);
    for (int k = 200; k < 300; ++k)
        EXPECT_EQ(out[size_t(k)].left, 0.0f) << k;
    // state() answers Stopped for a channel that is gone, so the refused play and its Handle error
    // are what show that the handle is dead.
    EXPECT_EQ(mixer.state(channel), ChannelState::Stopped);
    EXPECT_FALSE(mixer.play(channel, false));
    EXPECT_EQ(mixer.lastError(), AudioError::Handle);
    EXPECT_EQ(mixer.sampleChannelCount(sample), 0);
}

// Three channels share one sample: one slides to silence, one is set to silence, and one has its
// fade interrupted after 20 of 50 frames. Reaching volume 0 must not end the first two. They add
// nothing to the sum, so the last frame shows the third alone, at 0.25.
TEST(MixerSlides, OnlyAFadeEndsTheChannelAndSettingTheVolumeCancelsIt)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 1.0f, 3);
    const AudioHandle slid = playing(mixer, sample);
    const AudioHandle set = playing(mixer, sample);
    const AudioHandle rescued = playing(mixer, sample);
    ASSERT_TRUE(mixer.slideAttribute(slid, ChannelAttribute::Volume, 0.0f, secondsOf(50)));
    ASSERT_TRUE(mixer.setAttribute(set, ChannelAttribute::Volume, 0.0f));
    ASSERT_TRUE(mixer.fadeOutAndStop(rescued, secondsOf(50)));
    render(mixer, 20);
    ASSERT_TRUE(mixer.setAttribute(rescued, ChannelAttribute::Volume, 0.25f));
    const std::vector<Frame> out = render(mixer, 100);
    EXPECT_EQ(mixer.state(slid), ChannelState::Playing);
    EXPECT_EQ(mixer.state(set), ChannelState::Playing);
    EXPECT_EQ(mixer.state(rescued), ChannelState::Playing);
    EXPECT_FLOAT_EQ(out.back().left, 0.25f);
}

// ----- frequency and resampling -----

TEST(MixerFrequency, RatiosUpTo100AndHertzAbove)
{
    struct Case {
        int sourceRate;
        float value;
        int frames;
        int64_t position;
    };
    // Up to 100 the value multiplies the source's own rate: 1.5 takes 1000 output frames to
    // position 1500. Above that it is hertz: 101 Hz moves 2205 * 101 / 22050 = 10.1 frames,
    // reported as 10. 0 and negative values fall back to the source's own rate.
    const Case cases[] = {
        {kRate, 1.5f, 1000, 1500},     {kRate, 33075.0f, 1000, 1500}, {kRate, 100.0f, 10, 1000},
        {kRate, 101.0f, 2205, 10},     {kRate, 0.0f, 1000, 1000},     {kRate, -3.0f, 1000, 1000},
        {44100, 1.0f, 1000, 2000},     {11025, 22050.0f, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceRate << " Hz source at " << c.value);
        Mixer mixer(kRate);
        // Long enough that no case reaches the end, where the position could no longer be asked.
        const std::vector<float> frames(100000, 0.1f);
        const AudioHandle channel = playing(mixer, mixer.createSample(frames, 1, c.sourceRate, 1, false));
        ASSERT_TRUE(mixer.setAttribute(channel, ChannelAttribute::Frequency, c.value));
        render(mixer, c.frames);
        EXPECT_EQ(mixer.position(channel), c.position);
    }
}

TEST(MixerFrequency, ResamplingAtOneAndAHalfInterpolatesBetweenFrames)
{
    Mixer mixer(kRate);
    const AudioHandle channel = playing(mixer, rampSample(mixer, 2000));
    ASSERT_TRUE(mixer.setAttribute(channel, ChannelAttribute::Frequency, 1.5f));
    const std::vector<Frame> out = render(mixer, 1400);
    // 1333 output frames lie within the sample; the next one lies past its
    // end and the channel is over.
    for (int k = 0; k <= 1332; ++k) {
        EXPECT_NEAR(out[size_t(k)].left, 1.5f * float(k) / 4000.0f, 1e-6) << k;
        EXPECT_EQ(out[size_t(k)].left, out[size_t(k)].right);
    }
    // Frame 1333 falls on 1999.5, between the last source frame and the end, and is left out of
    // both loops. From 1334 on there must be silence.
    for (int k = 1334; k < 1400; ++k)
        EXPECT_EQ(out[size_t(k)].left, 0.0f) << k;
    EXPECT_EQ(mixer.state(channel), ChannelState::Stopped);
}

TEST(MixerFrequency, ALoopingSampleWrapsWithoutAGap)
{
    Mixer mixer(kRate);
    std::vector<float> frames{0.0f, 0.25f, 0.5f, 0.75f};
    const AudioHandle channel = playing(mixer, mixer.createSample(frames, 1, kRate, 1, true));
    ASSERT_TRUE(mixer.setAttribute(channel, ChannelAttribute::Frequency, 0.5f));
    const std::vector<Frame> out = render(mixer, 10);
    // At half speed every second value is halfway between two source frames. Frame 7 stands at
    // 3.5, between the last value 0.75 and the first 0, which gives 0.375; a gap in the loop would
    // show there.
    const float expected[] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.375f, 0.0f, 0.125f};
    for (int k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(out[size_t(k)].left, expected[k]) << k;
}

// ----- the playback limit -----

TEST(MixerLimit, TheChannelThatPlayedFurthestIsTakenOver)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f, 2);
    const AudioHandle first = playing(mixer, sample);
    render(mixer, 100);
    const AudioHandle second = playing(mixer, sample);
    render(mixer, 50);
    EXPECT_EQ(mixer.sampleChannelCount(sample), 2);

    const AudioHandle third = mixer.newChannel(sample);
    ASSERT_NE(third, 0u);
    // The count stays at the limit of 2: the new channel replaced the first, which stood at 150
    // against 50.
    EXPECT_EQ(mixer.sampleChannelCount(sample), 2);
    // -1 and the Handle error mean that the handle is dead, not merely stopped.
    EXPECT_EQ(mixer.position(first), -1);
    EXPECT_EQ(mixer.lastError(), AudioError::Handle);
    EXPECT_EQ(mixer.position(second), 50);
    EXPECT_EQ(mixer.state(third), ChannelState::Stopped);

    // The new channel has not played yet; the next request takes over the second.
    const AudioHandle fourth = mixer.newChannel(sample);
    EXPECT_EQ(mixer.state(second), ChannelState::Stopped);
    EXPECT_EQ(mixer.position(third), 0);
    EXPECT_NE(fourth, third);
    const std::vector<Frame> out = render(mixer, 1);
    // The two channels left, third and fourth, were never started, so nothing sounds.
    EXPECT_FLOAT_EQ(out[0].left, 0.0f);
}

// A channel counts towards the limit from newChannel on, played or not. All of these stand at
// position 0, so age decides. A dead handle has length -1, and the living one reports the sample's
// 1000 frames.
TEST(MixerLimit, AmongEqualPositionsTheOldestGivesWay)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f, 2);
    const AudioHandle first = mixer.newChannel(sample);
    const AudioHandle second = mixer.newChannel(sample);
    mixer.newChannel(sample);
    EXPECT_EQ(mixer.length(first), -1);
    EXPECT_EQ(mixer.length(second), 1000);
}

TEST(MixerLimit, EndedAndStoppedChannelsFreeTheirPlace)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f, 1, false);
    const AudioHandle first = playing(mixer, sample);
    // Exactly the sample's length: the channel ends with its last frame, not with the first frame
    // asked for after it.
    render(mixer, 1000);
    EXPECT_EQ(mixer.state(first), ChannelState::Stopped);
    EXPECT_EQ(mixer.sampleChannelCount(sample), 0);
    const AudioHandle second = mixer.newChannel(sample);
    EXPECT_TRUE(mixer.stop(second));
    EXPECT_EQ(mixer.sampleChannelCount(sample), 0);
    // Stopping ended the channel for good, so its handle is refused the second time.
    EXPECT_FALSE(mixer.stop(second));
}

// ----- streams -----

class MixerStreams : public testing::Test {
protected:
    // The members are initialised in the order they are declared, and each needs the one before.
    // Vorbis is lossy, so the tests compare with decoded, the sound as it comes back, and not with
    // the sine that went in.
    const std::vector<uint8_t> ogg = encodeOgg(sine(2205, 2, 441.0), 2, kRate);
    const std::vector<float> decoded = decodeAll(ogg);
    const int length = int(decoded.size() / 2);
};

TEST_F(MixerStreams, ALoopingStreamGoesOnRightBehindItsLastFrame)
{
    ASSERT_EQ(length, 2205);
    Mixer mixer(kRate);
    const AudioHandle stream = mixer.createStream(ogg, true);
    ASSERT_NE(stream, 0u) << int(mixer.lastError()) << " " << ogg.size();
    EXPECT_EQ(mixer.state(stream), ChannelState::Stopped);
    ASSERT_TRUE(mixer.play(stream, true));
    // Three full rounds and 123 frames, so the seam is crossed three times and the position must
    // end at 123. k % length finds the matching decoded frame, times two for the interleaved pair.
    const int total = 3 * length + 123;
    const std::vector<Frame> out = render(mixer, total);
    for (int k = 0; k < total; ++k) {
        const size_t i = size_t(k % length) * 2;
        ASSERT_NEAR(out[size_t(k)].left, decoded[i], 1e-6) << k;
        ASSERT_NEAR(out[size_t(k)].right, decoded[i + 1], 1e-6) << k;
    }
    EXPECT_EQ(mixer.position(stream), 123);
    EXPECT_EQ(mixer.state(stream), ChannelState::Playing);
}

TEST_F(MixerStreams, AStreamThatDoesNotLoopStopsAtItsEndAndStaysUntilFreed)
{
    Mixer mixer(kRate);
    const AudioHandle stream = mixer.createStream(ogg, false);
    ASSERT_TRUE(mixer.play(stream, true));
    const std::vector<Frame> out = render(mixer, length + 100);
    EXPECT_NEAR(out[size_t(length - 1)].left, decoded[size_t(2 * (length - 1))], 1e-6);
    EXPECT_EQ(out[size_t(length)].left, 0.0f);
    EXPECT_EQ(mixer.state(stream), ChannelState::Stopped);
    // The position stays at the end and can still be read, unlike that of a sample's channel,
    // whose handle is dead by then.
    EXPECT_EQ(mixer.position(stream), length);

    // true starts again from the beginning, as the next output frame shows.
    ASSERT_TRUE(mixer.play(stream, true));
    EXPECT_NEAR(render(mixer, 1)[0].left, decoded[0], 1e-6);
    EXPECT_TRUE(mixer.freeStream(stream));
    EXPECT_EQ(mixer.state(stream), ChannelState::Stopped);
    EXPECT_FALSE(mixer.freeStream(stream));
}

TEST_F(MixerStreams, SeekingAndStoppingKeepTheDecoderInStep)
{
    Mixer mixer(kRate);
    const AudioHandle stream = mixer.createStream(ogg, true);
    EXPECT_EQ(mixer.length(stream), length);
    ASSERT_TRUE(mixer.setPosition(stream, 1000));
    ASSERT_TRUE(mixer.play(stream, false));
    std::vector<Frame> out = render(mixer, 10);
    // decoded is interleaved, so frame 1000 on the left is index 2000. Playing with false goes on
    // from the position that was set.
    EXPECT_NEAR(out[0].left, decoded[2000], 1e-6);
    ASSERT_TRUE(mixer.stop(stream));
    // Stopping keeps the place. The five silent frames below must not move it, so play goes on at
    // frame 1010, index 2020.
    EXPECT_EQ(mixer.position(stream), 1010);
    EXPECT_EQ(render(mixer, 5)[4].left, 0.0f);
    ASSERT_TRUE(mixer.play(stream, false));
    EXPECT_NEAR(render(mixer, 1)[0].left, decoded[2020], 1e-6);

    // Valid positions run from 0 to length - 1; the length itself is already refused.
    EXPECT_FALSE(mixer.setPosition(stream, length));
    EXPECT_EQ(mixer.lastError(), AudioError::Position);
    EXPECT_FALSE(mixer.setPosition(stream, -1));
}

TEST_F(MixerStreams, AStreamAtADifferentRateIsResampled)
{
    Mixer mixer(44100);
    const AudioHandle stream = mixer.createStream(ogg, false);
    ASSERT_TRUE(mixer.play(stream, true));
    const std::vector<Frame> out = render(mixer, 4);
    EXPECT_NEAR(out[2].left, decoded[2], 1e-6);
    // At twice the stream's rate each output frame moves half a source frame. Output 2 is source
    // frame 1, and output 3 lies halfway between source frames 1 and 2, whose left values are at
    // indices 2 and 4.
    EXPECT_NEAR(out[3].left, (decoded[2] + decoded[4]) / 2, 1e-6);
    EXPECT_EQ(mixer.position(stream), 2);
}

TEST_F(MixerStreams, SamplesDecodeFromOggLikeTheStream)
{
    Mixer mixer(kRate);
    const AudioHandle sample = mixer.loadSample(ogg, 3, false);
    platform::SampleInfo info;
    ASSERT_TRUE(mixer.getSampleInfo(sample, info));
    EXPECT_EQ(info.frequency, kRate);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.lengthFrames, length);
    // Counts the decoded floats, not the Ogg bytes: 2205 frames * 2 channels * 4 bytes = 17640.
    EXPECT_EQ(info.lengthBytes, int64_t(decoded.size() * sizeof(float)));
    EXPECT_EQ(info.maxPlaybacks, 3);
    playing(mixer, sample);
    const std::vector<Frame> out = render(mixer, length);
    for (int k = 0; k < length; k += 97)
        EXPECT_FLOAT_EQ(out[size_t(k)].right, decoded[size_t(2 * k + 1)]) << k;
}

// ----- everything at once -----

TEST(MixerGlobal, GroupVolumesScaleSamplesAndStreamsApartWithoutAJump)
{
    const std::vector<uint8_t> ogg = encodeOgg(sine(2205, 1, 441.0), 1, kRate);
    Mixer mixer(kRate);
    playing(mixer, constantSample(mixer, 0.5f));
    const AudioHandle stream = mixer.createStream(ogg, true);
    mixer.setGroupVolume(VolumeGroup::Streams, 0.0f);
    // The group volume glides to its new value, so it is given time to reach 0 before the stream
    // starts. After that only the sample's 0.5 is heard.
    render(mixer, 1000);
    ASSERT_TRUE(mixer.play(stream, true));
    EXPECT_FLOAT_EQ(render(mixer, 10)[9].left, 0.5f);

    mixer.setGroupVolume(VolumeGroup::Samples, 0.5f);
    const std::vector<Frame> ramp = render(mixer, 1000);
    // The first frame is already below 0.5 but not yet at 0.25, and the following ones never rise:
    // a glide instead of a jump.
    EXPECT_GT(ramp[0].left, 0.25f);
    EXPECT_LT(ramp[0].left, 0.5f);
    for (size_t k = 1; k < 110; ++k)
        EXPECT_LE(ramp[k].left, ramp[k - 1].left);
    EXPECT_FLOAT_EQ(ramp.back().left, 0.25f);

    mixer.setGroupVolume(VolumeGroup::Samples, 0.0f);
    mixer.setGroupVolume(VolumeGroup::Streams, 1.0f);
    render(mixer, 1000);
    // Read before rendering, because it names the frame that comes out next. The stream is mono,
    // so the position is also the index into decoded.
    const int64_t at = mixer.position(stream);
    const std::vector<float> decoded = decodeAll(ogg);
    EXPECT_NEAR(render(mixer, 1)[0].left, decoded[size_t(at)], 1e-6);
}

TEST(MixerGlobal, PauseHoldsEverythingResumeGoesOnStopEndsAll)
{
    const std::vector<uint8_t> ogg = encodeOgg(sine(2205, 1, 441.0), 1, kRate);
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.5f);
    const AudioHandle channel = playing(mixer, sample);
    const AudioHandle stream = mixer.createStream(ogg, true);
    ASSERT_TRUE(mixer.play(stream, true));
    ASSERT_TRUE(mixer.slideAttribute(channel, ChannelAttribute::Volume, 0.0f, secondsOf(100)));
    render(mixer, 10);

    mixer.pauseAll();
    EXPECT_TRUE(mixer.isPaused());
    // 500 frames are more than the slide has left, so a pause that let time run on would show in
    // the position and in the volume below.
    for (const Frame& frame : render(mixer, 500))
        ASSERT_EQ(frame.left, 0.0f);
    EXPECT_EQ(mixer.position(channel), 10);
    EXPECT_EQ(mixer.position(stream), 10);
    // A paused mixer leaves the state of its channels as it is.
    EXPECT_EQ(mixer.state(channel), ChannelState::Playing);

    mixer.resumeAll();
    // Silences the stream so that the next frame shows the sliding channel alone, on step 11 of
    // 100: 0.5 * 0.89 = 0.445.
    ASSERT_TRUE(mixer.stop(stream));
    // The slide takes up where it stood.
    EXPECT_NEAR(render(mixer, 1)[0].left, 0.5f * (1.0f - 11.0f / 100), 1e-6);

    // Started again so that stopAll meets a running stream as well as a sample's channel.
    ASSERT_TRUE(mixer.play(stream, false));
    mixer.stopAll();
    EXPECT_EQ(mixer.state(channel), ChannelState::Stopped);
    EXPECT_EQ(mixer.sampleChannelCount(sample), 0);
    EXPECT_EQ(mixer.state(stream), ChannelState::Stopped);
    EXPECT_EQ(render(mixer, 10)[9].left, 0.0f);
    // stopAll ended the sample's channel, but the stream's handle stays valid and can be played
    // again.
    ASSERT_TRUE(mixer.play(stream, true));
    EXPECT_EQ(mixer.state(stream), ChannelState::Playing);
}

TEST(MixerOutput, ClampsAndConvertsTo16Bits)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.75f, 2);
    const AudioHandle left = playing(mixer, sample);
    playing(mixer, sample);
    ASSERT_TRUE(mixer.setAttribute(left, ChannelAttribute::Pan, -1.0f));
    int16_t out[2 * 300];
    mixer.render(out, 300);
    // Indices 598 and 599 are the last frame's left and right. Both channels reach the left, 0.75
    // + 0.75 = 1.5, which is clamped to 32767. The first is panned fully left, so the right
    // carries 0.75 once, which rounds to 24575.
    EXPECT_EQ(out[598], 32767);
    EXPECT_EQ(out[599], int16_t(std::lrint(0.75f * 32767.0f)));
}

TEST(MixerOutput, OnlyTheThreeOutputRatesAreTaken)
{
    for (const int rate : {11025, 22050, 44100})
        EXPECT_EQ(Mixer(rate).outputRate(), rate);
    // An unsupported rate is not an error; the mixer takes its default rate instead.
    EXPECT_EQ(Mixer(48000).outputRate(), Mixer::kDefaultOutputRate);
    EXPECT_EQ(Mixer(0).outputRate(), Mixer::kDefaultOutputRate);
}

TEST(MixerOutput, ReportsItsCpuLoad)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f, 32);
    for (int i = 0; i < 32; ++i)
        playing(mixer, sample);
    // Nothing has been rendered yet, so there is no load to report.
    EXPECT_EQ(mixer.cpuLoad(), 0.0f);
    render(mixer, kRate);
    EXPECT_GT(mixer.cpuLoad(), 0.0f);
}

// ----- refused input -----

TEST(MixerErrors, BadHandlesAndParametersAreRefusedWithAReason)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f);
    const AudioHandle channel = mixer.newChannel(sample);
    struct Case {
        const char* name;
        std::function<bool()> call;
        // What lastError must say after call has returned false.
        AudioError error;
    };
    // Handles are checked for their kind as well as for being alive: a sample is refused where a
    // channel is wanted, and a sample's channel where a stream is. Position 1000 is the smallest
    // one refused, as the sample has 1000 frames. Three floats cannot make whole stereo frames,
    // hence the Format error.
    const Case cases[] = {
        {"no handle", [&] { return mixer.play(0, false); }, AudioError::Handle},
        {"sample as channel", [&] { return mixer.play(sample, false); }, AudioError::Handle},
        {"channel as sample", [&] { return mixer.newChannel(channel) != 0; }, AudioError::Handle},
        {"sample channel as stream", [&] { return mixer.freeStream(channel); }, AudioError::Handle},
        {"made-up handle", [&] { return mixer.stop(channel + 1); }, AudioError::Handle},
        {"negative slide", [&] { return mixer.slideAttribute(channel, ChannelAttribute::Pan, 1, -1); },
         AudioError::IllegalParameter},
        {"not a number", [&] { return mixer.setAttribute(channel, ChannelAttribute::Volume, NAN); },
         AudioError::IllegalParameter},
        {"endless fade", [&] { return mixer.fadeOutAndStop(channel, INFINITY); }, AudioError::IllegalParameter},
        {"position past the end", [&] { return mixer.setPosition(channel, 1000); }, AudioError::Position},
        {"no playbacks", [&] { return mixer.createSample(std::vector<float>(4), 1, kRate, 0, false) != 0; },
         AudioError::IllegalParameter},
        {"three channels", [&] { return mixer.createSample(std::vector<float>(6), 3, kRate, 1, false) != 0; },
         AudioError::Format},
        {"half a frame", [&] { return mixer.createSample(std::vector<float>(3), 2, kRate, 1, false) != 0; },
         AudioError::Format},
        {"empty sample", [&] { return mixer.createSample({}, 1, kRate, 1, false) != 0; },
         AudioError::IllegalParameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(mixer.lastError(), c.error);
    }
    // The channel has survived all the refused calls, and a call that succeeds sets the error back
    // to Ok.
    EXPECT_TRUE(mixer.play(channel, false));
    EXPECT_EQ(mixer.lastError(), AudioError::Ok);
}

TEST(MixerErrors, AFreedSampleEndsItsChannelsAndItsHandleStaysDead)
{
    Mixer mixer(kRate);
    const AudioHandle sample = constantSample(mixer, 0.1f, 2);
    const AudioHandle channel = playing(mixer, sample);
    ASSERT_TRUE(mixer.freeSample(sample));
    EXPECT_EQ(mixer.state(channel), ChannelState::Stopped);
    const AudioHandle again = constantSample(mixer, 0.2f);
    // The new sample must not get the old handle; otherwise code that still holds the freed one
    // would play the wrong sound.
    EXPECT_NE(again, sample);
    EXPECT_EQ(mixer.newChannel(sample), 0u);
    EXPECT_EQ(render(mixer, 1)[0].left, 0.0f);
}

TEST(MixerErrors, FilesThatAreNoPlayableOggAreRefused)
{
    std::vector<uint8_t> truncated = encodeOgg(sine(2205, 1, 441.0), 1, kRate);
    // Keeps the start of the file but cuts it off long before the headers are complete.
    truncated.resize(40);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        AudioError error;
    };
    const Case cases[] = {
        {"empty", {}, AudioError::FileForm},
        {"text", {'h', 'e', 'l', 'l', 'o'}, AudioError::FileForm},
        {"cut in the headers", truncated, AudioError::FileForm},
        {"three channels", encodeOgg(std::vector<float>(3000, 0.1f), 3, kRate), AudioError::Format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate);
        // The samples and the streams must refuse the same bytes for the same reason, so each case
        // goes through both.
        EXPECT_EQ(mixer.loadSample(c.bytes, 1, false), 0u);
        EXPECT_EQ(mixer.lastError(), c.error);
        EXPECT_EQ(mixer.createStream(c.bytes, true), 0u);
        EXPECT_EQ(mixer.lastError(), c.error);
    }
}

TEST(MixerErrors, ADamagedPageIsSkippedAndNothingIsReadOutsideTheBytes)
{
    // Noise, so that the audio pages outweigh the headers.
    std::vector<float> noise(size_t(2 * kRate));
    uint32_t seed = 1;
    // A fixed seed makes the same noise in every run, so the damage below hits the same bytes. The
    // multiplication wraps at 32 bits, and the upper 16 bits become a value from -0.5 to just
    // below 0.5.
    for (float& value : noise) {
        seed = seed * 214013u + 2531011u;
        value = float(seed >> 16) / 65536.0f - 0.5f;
    }
    std::vector<uint8_t> ogg = encodeOgg(noise, 1, kRate);
    // Changes five bytes, eight apart, in the middle of the file. An Ogg page carries a checksum,
    // so the page they lie in no longer matches its own.
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 40; i += 8)
        ogg[i] ^= 0x5A;
    Mixer mixer(kRate);
    const AudioHandle stream = mixer.createStream(ogg, true);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(mixer.play(stream, true));
    // Five seconds from a loop of at most two, so the damaged place is passed more than once and
    // must not end the stream.
    render(mixer, 5 * kRate);
    EXPECT_EQ(mixer.state(stream), ChannelState::Playing);
    const AudioHandle sample = mixer.loadSample(ogg, 1, false);
    ASSERT_NE(sample, 0u);
    platform::SampleInfo info;
    ASSERT_TRUE(mixer.getSampleInfo(sample, info));
    // The sample lost the damaged part but not the rest: longer than half a second and shorter
    // than the two seconds that were encoded.
    EXPECT_GT(info.lengthFrames, kRate / 2);
    EXPECT_LT(info.lengthFrames, 2 * kRate);
}

TEST(AudioErrorText, NamesKnownCodesAndEveryOtherOne)
{
    EXPECT_EQ(platform::audioErrorText(AudioError::Handle), "invalid handle");
    EXPECT_EQ(platform::audioErrorText(AudioError::FileForm), "not an Ogg Vorbis file");
    // -1 has a text of its own. Other unknown codes are shown as eight hex digits, padded with
    // zeros; a negative one appears as its 32-bit pattern, so -2 becomes fffffffe.
    EXPECT_EQ(platform::audioErrorText(-1), "unknown problem");
    EXPECT_EQ(platform::audioErrorText(0x1234), "Unknown audio error: 00001234");
    EXPECT_EQ(platform::audioErrorText(-2), "Unknown audio error: fffffffe");
}

}  // namespace
