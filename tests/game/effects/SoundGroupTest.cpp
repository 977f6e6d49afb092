/*
 * Checks which sound a group hands out, when a channel refuses to start it, and how a position in
 * the field becomes a pan between -1 and 1. The group tests run on a fake clock without an audio
 * device, so they look at the marks left on sounds and channels. Picking and playing are separate
 * steps: a group returns a sound at any time, and the minimum interval is enforced when a channel
 * plays it. The last test uses a whole network game, because there the role of the peer decides
 * whether anything plays.
 */
#include "game/effects/PositionalSound.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SoundGroup.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/net/NetRole.h"
#include "harness/HeadlessGame.h"
#include "game/core/GameServer.h"
#include "game/core/GameClient.h"
#include "support/FakeClock.h"
#include "support/OggEncoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

// A tenth of a second of silence, as a file on the disk.
std::u16string silenceFile()
{
    // 2205 samples at 22050 a second make 0.1 seconds, in one channel.
    const std::vector<float> frames(2205, 0.0f);
    const std::vector<uint8_t> bytes = encodeOgg(frames, 1, 22050);
    const std::string path = testUserFolder() + "silence.ogg";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before its path is handed on.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    OXA_CORE->fileManager->bDiskOverride = true;
    return utf8ToWide(path);
}

// Without an audio device sounds never load: the group only hands them out
// and marks them, and channels only note their start.
class SoundGroupTest : public ::testing::Test {
protected:
    SoundGroupTest()
    {
        engine.audio.reset();
        oxaRandomSeed = 7;
        for (int i = 0; i < 3; ++i)
            sounds.push_back(std::make_unique<Sound>(0, 1, u"missing.ogg", true));
    }

    // At most three members can be asked for, as the fixture makes three sounds. The group gets
    // plain pointers, and the fixture keeps the ownership.
    std::unique_ptr<SoundGroup> groupOf(int members, double interval)
    {
        auto group = std::make_unique<SoundGroup>(interval);
        for (int i = 0; i < members; ++i)
            group->add(sounds[size_t(i)].get());
        return group;
    }

    // The order of these members matters: the engine is built from the clock, and on the way out
    // the sounds go before the engine and the engine before the clock.
    FakeClock clock;
    Oxa engine{clock};
    std::vector<std::unique_ptr<Sound>> sounds;
};

// With three members a pick must differ from the one before it. With two that rule would only
// alternate them, so a repeat is allowed, and 200 picks are enough for one to turn up.
TEST_F(SoundGroupTest, ThreeMembersNeverRepeatAndTwoMay)
{
    auto three = groupOf(3, 0);
    Sound* last = nullptr;
    for (int i = 0; i < 200; ++i) {
        Sound* picked = three->pick();
        EXPECT_NE(picked, last);
        last = picked;
    }
    auto two = groupOf(2, 0);
    bool bRepeated = false;
    last = nullptr;
    for (int i = 0; i < 200; ++i) {
        Sound* picked = two->pick();
        bRepeated |= picked == last;
        last = picked;
    }
    EXPECT_TRUE(bRepeated);
}

TEST_F(SoundGroupTest, ASecondPickWithinTheIntervalIsReturnedButRefusedWhenPlayed)
{
    auto group = groupOf(3, 0.5);
    EXPECT_DOUBLE_EQ(sounds[0]->minInterval, 0.5) << "the members take the group's interval";
    // A sound never played counts from the engine's start.
    clock.advance(0.5);
    Sound* first = group->pick();
    SoundChannel(first).play();
    EXPECT_DOUBLE_EQ(first->lastPlayTime, OXA_MEDIA->getTime());

    clock.advance(0.1);
    // The pick must be another sound than the first. Otherwise the refusal below would only prove
    // that a sound keeps its own interval, not that the group shares it.
    Sound* second = group->pick();
    ASSERT_NE(second, first);
    SoundChannel channel(second);
    channel.play();
    EXPECT_FALSE(channel.bStarted) << "the interval holds for the whole group";

    // Now 0.6 seconds have passed since the first sound played, more than the interval of 0.5, so
    // a member may start again.
    clock.advance(0.5);
    SoundChannel later(group->pick());
    later.play();
    EXPECT_TRUE(later.bStarted);
}

TEST_F(SoundGroupTest, PanFollowsThePositionAndStaysAtTheEdgesBeyondThem)
{
    const struct {
        float x;
        float pan;
    } cases[] = {{-400, -1}, {-200, -0.5f}, {0, 0}, {400, 1}, {-1000, -1}, {1000, 1}};
    // The pan is x / 400, held between -1 and 1: -200 gives -0.5, and -1000 stays at -1.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PositionalSound::panAt(c.x), c.pan) << c.x;
    // Without a game the field is seen at zoom 1 from the normal distance.
    EXPECT_FLOAT_EQ(PositionalSound::panOfFieldPoint(200), 0.5f);
}

TEST_F(SoundGroupTest, TheFieldSetFromAboveZoomsThePanUntilNoGameRuns)
{
    setFieldHooks({[](FieldListener& into) {
                       into.zoom = 2;
                       into.cameraZ = -400;
                       return true;
                   },
                   nullptr});
    // The listener's zoom and distance both count: 100 * 2 / 400 = 0.5.
    EXPECT_FLOAT_EQ(PositionalSound::panOfFieldPoint(100), 0.5f);
    setFieldHooks({[](FieldListener& into) {
                       into.zoom = 2;
                       return false;
                   },
                   nullptr});
    // The hook returns false, so the zoom it wrote is ignored. If it were used, 200 * 2 / 400
    // would give a pan of 1.
    EXPECT_FLOAT_EQ(PositionalSound::panOfFieldPoint(200), 0.5f) << "a peer without a game hears the default field";
    // The hooks are set through a free function and not held by the fixture, so they are emptied
    // here for the tests that follow.
    setFieldHooks({});
}

TEST_F(SoundGroupTest, PlayingAgainCrossFadesToAFreshChannelAndStopLetsItGo)
{
    PositionalSound sound;
    sound.updatePan(10);
    sound.stop(0.25);
    EXPECT_FALSE(sound.isPlaying()) << "calls without a channel do nothing";
    sound.play(sounds[0].get(), -400, 0, 0, 1, 1, 0.5);
    SoundChannel* first = sound.channel;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->bStarted);
    // Playing again while a sound is on replaces the channel, so the pointer taken above is not
    // used from here on.
    sound.play(sounds[1].get(), 400, 0, 0, 1, 1, 0);
    EXPECT_NE(sound.channel, nullptr);
    EXPECT_EQ(sound.channel->pSound, sounds[1].get());
    sound.stop(0.25);
    // The object counts as silent right after stop, with no tick in between.
    EXPECT_FALSE(sound.isPlaying());
}

TEST(PositionalSoundOnHostTest, TheHostOfANetworkGameStaysSilentAndItsClientsPlay)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    Sound sound(0, 1, silenceFile());
    PositionalSound onHost;
    {
        // The scope makes the host the acting peer for this block, so the same call can be tried
        // once as host and once as client.
        RoleScope scope(game.host());
        onHost.play(&sound, 0, 0, 0, 1, 1, 0);
    }
    EXPECT_FALSE(onHost.isPlaying());
    game.client(0).bHeadless = false;
    PositionalSound onClient;
    {
        RoleScope scope(game.client(0));
        onClient.play(&sound, 0, 0, 0, 1, 1, 0);
    }
    EXPECT_TRUE(onClient.isPlaying());
}

}  // namespace
