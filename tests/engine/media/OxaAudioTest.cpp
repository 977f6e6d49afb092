/*
 * Checks the audio device's stored settings, its choice among output devices, its reaction to
 * engine mode steps and its handling of the current music. Tests put settings in place, call
 * startAudio, and read the outcome from the mixer, the output's list of attempts and the log.
 * Settings must be stored before the start, because the rate is taken from them there and a later
 * change does not reach the running mixer.
 */
#include "AudioFixture.h"

#include "engine/media/SoundStream.h"

#include <gtest/gtest.h>

using platform::ChannelState;

namespace {

using OxaAudioTest = AudioTest;

TEST_F(OxaAudioTest, MissingSettingsAreWrittenWithTheirDefaultsAndTheRateIsStoredAtShutdown)
{
    OxaAudio& audio = startAudio();
    EXPECT_EQ(settings.getString(u"OxaAudio", u"bNoAudio"), u"No");
    EXPECT_EQ(settings.getString(u"OxaAudio", u"frequency"), u"22050");
    EXPECT_EQ(settings.getString(u"OxaAudio", u"channels"), u"32");
    EXPECT_EQ(mixer().outputRate(), 22050);
    EXPECT_FALSE(audio.bMuted);

    // A new rate applies at the next start only.
    audio.frequency = 44100;
    EXPECT_EQ(mixer().outputRate(), 22050);
    audio.saveConfiguration();
    EXPECT_EQ(settings.getInt(u"OxaAudio", u"frequency"), 44100);
    // The old device goes first; the next start then takes up the 44100 stored above.
    engine->audio.reset();
    startAudio();
    EXPECT_EQ(mixer().outputRate(), 44100);
}

TEST_F(OxaAudioTest, TheEngineSavesTheRateInTheSettingsFile)
{
    engine->audio->frequency = 44100;
    // Destroying the engine is what writes the file, so it is read only afterwards.
    engine.reset();
    EXPECT_NE(readFileBytes(testUserFolder() + "Kestrov.cfg").find("frequency=44100\r\n"), std::string::npos);
}

TEST_F(OxaAudioTest, StoredSettingsAreKept)
{
    settings.setInt(11025, u"OxaAudio", u"frequency");
    settings.setInt(4, u"OxaAudio", u"channels");
    startAudio();
    EXPECT_EQ(mixer().outputRate(), 11025);
    EXPECT_EQ(settings.getString(u"OxaAudio", u"channels"), u"4");
}

TEST_F(OxaAudioTest, NoAudioListsTheDevicesButTriesNone)
{
    OxaAudio& audio = startAudio(true);
    EXPECT_TRUE(audio.bMuted);
    // The log still speaks of initializing device 0 (mute), but the output itself must not have
    // been asked to open anything.
    EXPECT_TRUE(output->attempts.empty());
    const std::string text = log();
    for (const char* line : {"OxaAudio::OxaAudio(): Available audio devices: \r\n",
                             "OxaAudio::OxaAudio(): -1.  (default device)\r\n",
                             "OxaAudio::OxaAudio(): 0.  No sound (driver=none) flags=ENABLED  \r\n",
                             "OxaAudio::OxaAudio(): 2.  Headset (driver=offline) flags=ENABLED  \r\n",
                             "OxaAudio::OxaAudio(): Sound has been muted.\r\n",
                             "OxaAudio::OxaAudio(): Attempting to initialize device 0 (mute)...\r\n",
                             "OxaAudio::OxaAudio(): Started.\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Creating audio"), std::string::npos);
}

TEST_F(OxaAudioTest, DevicesAreTriedFromTheDefaultOnAndNoneLeftMeansSilence)
{
    struct Case {
        std::set<int> failing;
        std::vector<int> attempts;
        bool bMuted;
    };
    // The first number tried, -1, is the default device. With -1 and 0 failing, the attempts are
    // -1, 0, 1 and the sound is on; once 1 fails too, the device goes mute instead of ending the
    // program.
    const Case cases[] = {
        {{}, {-1}, false},
        {{-1}, {-1, 0}, false},
        {{-1, 0}, {-1, 0, 1}, false},
        {{-1, 0, 1}, {-1, 0, 1}, true},
    };
    for (const Case& c : cases) {
        OxaAudio& audio = startAudio(false, c.failing);
        EXPECT_EQ(output->attempts, c.attempts);
        EXPECT_EQ(audio.bMuted, c.bMuted);
        EXPECT_EQ(output->isOpen(), !c.bMuted);
    }
    const std::string text = log();
    // The log names device 2 although no row's list of attempts contains it.
    EXPECT_NE(text.find("Attempting to initialize device 2...\r\n"), std::string::npos);
    EXPECT_NE(text.find("... failed with 'BASS_ERROR_DEVICE'\r\n"), std::string::npos);
    EXPECT_NE(text.find("...success!\r\n"), std::string::npos);
}

TEST(OxaAudioErrorTest, EveryCodeHasAReadableName)
{
    EXPECT_EQ(OxaAudio::getBASSErrorString(0), u"BASS_OK");
    EXPECT_EQ(OxaAudio::getBASSErrorString(41), u"BASS_ERROR_FILEFORM");
    EXPECT_EQ(OxaAudio::getBASSErrorString(46), u"BASS_ERROR_BUSY");
    EXPECT_EQ(OxaAudio::getBASSErrorString(-1), u"BASS_ERROR_UNKNOWN");
    // Codes outside the table are named, never fatal.
    EXPECT_EQ(OxaAudio::getBASSErrorString(26), u"Unknown audio error: 0000001a");
    // The number is printed as the eight hex digits of its 32 bits: 26 becomes 0000001a and -2
    // becomes fffffffe, while -1 has a name of its own.
    EXPECT_EQ(OxaAudio::getBASSErrorString(-2), u"Unknown audio error: fffffffe");
}

TEST_F(OxaAudioTest, RunningToPausedPausesAndBackResumesWhileOtherStepsDoNothing)
{
    startAudio();
    const std::vector<float> frames(kRate, 0.25f);
    const platform::AudioHandle channel = mixer().newChannel(mixer().createSample(frames, 1, kRate, 1, true));
    ASSERT_TRUE(mixer().play(channel, false));

    struct Step {
        int from;
        int to;
        bool bAdvances;
    };
    // The steps build on each other: 3 to 2 pauses, 2 to 1 and 1 to 2 must leave the pause in
    // place, and 2 to 3 lifts it. Another order would need other expectations.
    for (const Step& step : {Step{3, 2, false}, Step{2, 1, false}, Step{1, 2, false}, Step{2, 3, true}}) {
        stepMode(step.from, step.to);
        // Taken after the mode step, so that a difference can come only from the rendering that
        // follows.
        const int64_t before = mixer().position(channel);
        render(100);
        EXPECT_EQ(mixer().position(channel) > before, step.bAdvances) << step.from << " to " << step.to;
        EXPECT_EQ(mixer().isPaused(), !step.bAdvances);
    }
}

TEST_F(OxaAudioTest, SetMusicKeepsTheCurrentMusicAndStopsThePreviousOne)
{
    OxaAudio& audio = startAudio();
    SoundStream first(SoundStream::LOOP, oggFile("first.ogg", 1.0));
    SoundStream second(SoundStream::LOOP, oggFile("second.ogg", 1.0));

    audio.setMusic(&first);
    render(1000);
    const int64_t position = mixer().position(first.pStream);
    EXPECT_GT(position, 0);
    // Setting the music that is already current must not start it over, so the position stays
    // where the rendering left it.
    audio.setMusic(&first);
    EXPECT_EQ(mixer().position(first.pStream), position);

    audio.setMusic(&second);
    EXPECT_EQ(audio.currentMusic, &second);
    EXPECT_EQ(mixer().state(first.pStream), ChannelState::Stopped);
    EXPECT_EQ(mixer().state(second.pStream), ChannelState::Playing);

    audio.setMusic(nullptr);
    EXPECT_EQ(audio.currentMusic, nullptr);
    EXPECT_EQ(mixer().state(second.pStream), ChannelState::Stopped);

    // A current music whose stream was let go is made again to be stopped.
    audio.setMusic(&first);
    // The stream handle is given up while first is still the current music, so the switch to
    // second has to deal with a music that has no stream.
    first.freeStream();
    audio.setMusic(&second);
    ASSERT_NE(first.pStream, 0u);
    EXPECT_EQ(mixer().state(first.pStream), ChannelState::Stopped);

    {
        // The stream dies while it is the current music; its end must clear the pointer, or the
        // audio device would keep the address of a destroyed object.
        SoundStream gone(0, oggFile("gone.ogg", 0.5));
        audio.setMusic(&gone);
    }
    EXPECT_EQ(audio.currentMusic, nullptr);
}

}  // namespace
