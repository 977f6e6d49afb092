/*
 * Plays back a short recording and checks when each message comes and when the playback counts as
 * finished. The fixture's constructor writes the file before a test starts; play() opens it and
 * reads past the header, and next() reduces each packet to its byte. Time moves through the shared
 * fake clock, so a later message needs an advance, or F11 held.
 */
#include "engine/net/NetPlayback.h"

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRecorder.h"
#include "engine/object/NetRandom.h"
#include "engine/object/Packet.h"
#include "support/FakeClock.h"
#include "support/ScriptedInput.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// A recording of one-byte messages 0, 1, 2 ... recorded 0.05 s apart, played
// back with the keyboard in a test's hands.
class PlaybackTest : public ::testing::Test {
protected:
    static constexpr double GAP = 0.05;
    static constexpr int RECORDS = 5;

    PlaybackTest()
    {
        engine.input = std::make_unique<OxaInput>(settings, true, script.makeSource());
        script.attach(*engine.input);
        // A local, so it is destroyed at the end of the constructor, before play() opens the same
        // file.
        NetRecorder recorder(widePath);
        recorder.writeHeader(0x1234, NetRandom(), GAP);
        for (int i = 0; i < RECORDS; ++i) {
            Packet message(Packet::FLAG_NETWORK, 1);
            uint8_t value = uint8_t(i);
            message.doBytes(&value, 1);
            // Times run from 100 to 100.2, yet the first record is expected at once: what counts
            // is the distance from the first, not the value itself.
            message.time = 100 + GAP * i;
            recorder.recordPacket(message);
        }
    }

    // settings and script are declared after engine and so are destroyed before it; the input
    // built on them must go first.
    ~PlaybackTest() override { engine.input.reset(); }

    std::unique_ptr<NetPlayback> play()
    {
        auto playback = std::make_unique<NetPlayback>(widePath);
        int32_t uid = 0;
        double period = 0;
        NetRandom generator;
        playback->playbackHeader(uid, period, generator);
        return playback;
    }

    // The message due now, or -1 for none.
    static int next(NetPlayback& playback)
    {
        const std::unique_ptr<Packet> message = playback.nextPacket();
        return message ? message->data()[0] : -1;
    }

    FakeClock clock;
    Oxa engine{clock};
    MemoryIniFile settings{MemoryBuffer()};
    ScriptedInput script{clock, 0.001};
    std::string path = testUserFolder() + "playback.traffic";
    std::u16string widePath = utf8ToWide(path);
};

TEST_F(PlaybackTest, MessagesComeAtTheirTimesOrAtOnceWhileF11IsHeld)
{
    const auto playback = play();
    EXPECT_EQ(next(*playback), 0) << "the first is due at once";
    EXPECT_EQ(next(*playback), -1);
    clock.advance(GAP);
    EXPECT_EQ(next(*playback), 1);

    script.holdKey(OxaInput::KEY_F11);
    script.runFrame();
    clock.advance(GAP);
    // Two gaps have passed since the first message, so 2 is due in any case; only 3 comes early
    // because of the key.
    EXPECT_EQ(next(*playback), 2);
    EXPECT_EQ(next(*playback), 3) << "skipped ahead";
    script.releaseKey(OxaInput::KEY_F11);
    script.runFrame();
    EXPECT_EQ(next(*playback), 4) << "due when the last one came";
    EXPECT_EQ(next(*playback), -1);
    EXPECT_TRUE(playback->bFinished);
}

TEST_F(PlaybackTest, ARecordWithoutItsLengthDeliversNothingAndEndsNothing)
{
    const std::string whole = readFileBytes(path);
    // Time 8 bytes, length 4, data 1. The cases cut the second record after its time, inside its
    // length, and after its length with the data gone; only the last of these finishes the
    // playback, as does an end right after a whole record.
    const size_t recordSize = 8 + 4 + 1;
    struct Case {
        size_t length;
        int delivered;
        bool bFinished;
    };
    const Case cases[] = {
        {NetRecorder::HEADER_SIZE + recordSize + 8, 1, false},
        {NetRecorder::HEADER_SIZE + recordSize + 10, 1, false},
        {NetRecorder::HEADER_SIZE + recordSize + 12, 1, true},
        {NetRecorder::HEADER_SIZE + 2 * recordSize, 2, true},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), std::streamsize(c.length));
        const auto playback = play();
        int delivered = 0;
        for (int i = 0; i < RECORDS; ++i, clock.advance(GAP))
            delivered += next(*playback) >= 0;
        EXPECT_EQ(delivered, c.delivered) << c.length;
        EXPECT_EQ(playback->bFinished, c.bFinished) << c.length;
    }
}

}  // namespace
