/*
 * Drives network roles through object registration, command streams, network ticks, recording and
 * replay, and the statistics overlay. The early tests write commands into a packet under one role
 * and have another role process them, with CurrentRole naming the role at work for the length of a
 * scope. The recording tests run a server and a client on a shared fake clock, let the client
 * record, close the recorder and replay the file in a fresh client, whose object tree must then
 * match. Streams that a client cannot follow end the process, so those checks run in child
 * processes.
 */
#include "engine/base/StringUtil.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/object/Property.h"
#include "NetTestRoles.h"
#include "NetTestWorld.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>

namespace {

class NetRoleTest : public TwoPeers {};

TEST_F(NetRoleTest, IdsAreDrawnInTurnFromARandomStart)
{
    NetRole fresh(NetHost::GAME_LOCAL, false, u"Kestrov", 4.22, u"P", NetRole::LOCAL_TICK_PERIOD);
    // There are 256 possible starts, 2 to 257. Id 1 belongs to the root, so a drawn id must stay
    // above it.
    EXPECT_GE(fresh.nextObjectUID, 2);
    EXPECT_LE(fresh.nextObjectUID, 257);
    const int32_t first = fresh.nextObjectUID;
    OxaBase a;
    OxaBase b;
    fresh.registerObject(&a);
    fresh.registerObject(&b);
    EXPECT_EQ(a.objectUID, first);
    EXPECT_EQ(b.objectUID, first + 1);

    OxaBase c;
    fresh.nextObjectUID = 0;  // as a damaged root's state could say
    fresh.registerObject(&c);
    EXPECT_EQ(c.objectUID, 2) << "never an id below 2";
    // The objects are locals, so they leave the map while both they and the role still exist.
    for (OxaBase* o : {&a, &b, &c})
        fresh.unregisterObject(o);
    // fresh is a local of this test; the global pointer must not outlive it.
    THEROLE = nullptr;
}

TEST_F(NetRoleTest, OnlyObjectsMadeOutsideAnEveryPeerBodyAreAnnounced)
{
    OxaBase inBody;
    // With both flags set every peer runs the body and makes the object itself, so a spawn command
    // would make it twice. The command stream therefore stays empty.
    host.bExecutesOnServer = host.bExecutesOnClient = true;
    host.registerObject(&inBody);
    host.bExecutesOnServer = host.bExecutesOnClient = false;
    EXPECT_EQ(host.commandStream.getLength(), 0);
    host.unregisterObject(&inBody);

    // A spawn carries the host's id, and the client compares it with the id it draws itself.
    // Without equal counters the delivery would end the program.
    client.nextObjectUID = host.nextObjectUID;  // as the root's state brings it
    auto* announced = new Thing;
    host.registerObject(announced);
    ASSERT_TRUE(deliver(host, client));
    OxaBase* made = client.findObject(announced->objectUID);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Thing*>(made), nullptr);
    // Each object leaves the map of its own role before it is deleted; the client's copy was made
    // from the spawn command and is deleted here as well.
    for (auto [role, object] : {std::pair{&host, static_cast<OxaBase*>(announced)}, std::pair{&client, made}}) {
        role->unregisterObject(object);
        delete object;
    }
}

TEST_F(NetRoleTest, AFullStateCreatesEveryObjectBeforeFillingAny)
{
    for (int i = 0; i < 3; ++i)
        host.root->addChild(new Thing);
    // Registers from the last child to the first, so ids run against the order of the children. A
    // state written in child order would then fail the check for sorted ids.
    for (BasicLink* link = host.root->lastChild; link; link = link->prev)
        host.registerObject(static_cast<OxaBase*>(link));
    Packet state(Packet::FLAG_NETWORK);
    host.writeFullState(&state);
    state.rewindToRead();
    std::vector<int> codes;
    std::vector<int32_t> spawned;
    // Four spawns are expected: the root and its three children. Each is a command code, a class
    // and an id, and must be read in just that order, since the stream has no marks between
    // fields.
    for (int i = 0; i < 4; ++i) {
        uint8_t code = 0;
        const RuntimeClass* record = nullptr;
        int32_t id = 0;
        state.doBits(code, NetRole::COMMAND_BITS);
        state.doClassID(record);
        state.doUInt(id);
        codes.push_back(code);
        spawned.push_back(id);
    }
    // The fifth command must be the first copy. Contents can refer to other objects, so all of
    // them have to exist before any is filled.
    uint8_t next = 0;
    state.doBits(next, NetRole::COMMAND_BITS);
    EXPECT_EQ(codes, std::vector<int>(4, NetRole::SPAWNNAMED));
    EXPECT_TRUE(std::is_sorted(spawned.begin(), spawned.end()));
    EXPECT_EQ(spawned[0], 1) << "the root first";
    EXPECT_EQ(next, NetRole::COPYOBJ);
}

// A client may only ask for calls: whatever else it sends, however made,
// the host drops and plays on.
TEST_F(NetRoleTest, AClientsCommandsOtherThanCallsAreDropped)
{
    // Taken before the loop, to show afterwards that none of the spawns made an object.
    const int objects = host.getObjectCount();
    const RuntimeClass* thing = &Thing::classRecord;
    const uint8_t codes[] = {NetRole::SPAWNOBJ, NetRole::SPAWNNAMED, NetRole::COPYOBJ,
                             NetRole::FRAME,    NetRole::FULL_STATE_START, 7};
    for (uint8_t code : codes) {
        SCOPED_TRACE(int(code));
        Packet message(Packet::FLAG_NETWORK, 64);
        int32_t id = 1;
        message.doBits(code, NetRole::COMMAND_BITS);
        message.doClassID(thing);
        message.doUInt(id);
        message.rewindToRead();
        CurrentRole current(host);
        // On the host a refused command only makes processCommands return false. A client that
        // meets code 7 ends the program instead, as a later test shows.
        EXPECT_FALSE(host.processCommands(message));
    }
    EXPECT_EQ(host.getObjectCount(), objects);
}

// An outdated recording's classes travel under other numbers: the object
// numbered as the root may come as any class, and the client stops rather
// than tick the game's objects with no root beneath them.
TEST_F(NetRoleTest, AClientStopsWhereAnObjectOtherThanARootTakesTheRootsNumber)
{
    NetRole fresh(NetHost::GAME_LOCAL, false, u"Kestrov", 4.22, u"P", NetRole::LOCAL_TICK_PERIOD);
    Packet message(Packet::FLAG_NETWORK);
    {
        // The message is written with host as the current role and read with fresh as the current
        // one, each for its own block only.
        CurrentRole current(host);
        uint8_t code = NetRole::SPAWNNAMED;
        const RuntimeClass* record = &Thing::classRecord;
        int32_t id = 1;
        message.doBits(code, NetRole::COMMAND_BITS);
        message.doClassID(record);
        message.doUInt(id);
    }
    message.setReceived(message.getLength());
    {
        CurrentRole current(fresh);
        EXPECT_EXIT(fresh.processCommands(message), ::testing::ExitedWithCode(255),
                    "Error: Object [^ ]+ cannot take ID 1: it is no root object\\.");
    }
    THEROLE = nullptr;
}

// Host and client registered different objects, or the client no longer
// reads the stream as the host wrote it: it cannot play on, and the program
// ends through the fatal error report.
TEST_F(NetRoleTest, AClientThatNoLongerFollowsTheHostsStreamStops)
{
    // Objects that only the host holds.
    auto* copied = new Thing;
    auto* aimedAt = new Thing;
    auto* listed = new Thing;
    // The ids are given outright instead of drawn, so that the expected reports below can name
    // them.
    host.registerObject(copied, 4242);
    host.registerObject(aimedAt, 4243);
    host.registerObject(listed, 4244);
    // As a child of the root, listed is named in the root's contents. A copy of the root therefore
    // refers to 4244, which the client does not know.
    host.root->addChild(listed);
    // One that both hold, with a value that takes two bytes.
    Thing shared;
    Thing sharedOnClient;
    host.registerObject(&shared, 4300);
    client.registerObject(&sharedOnClient, 4300);
    shared.value = 1000;
    // The id the client would draw next. The first case announces drawn + 5, and the report must
    // name both numbers.
    const int32_t drawn = client.nextObjectUID;
    const auto command = [](Packet& m, uint8_t code) { m.doBits(code, NetRole::COMMAND_BITS); };
    const auto spawn = [&](Packet& m, uint8_t code, const RuntimeClass* record, int32_t id) {
        command(m, code);
        m.doClassID(record);
        m.doUInt(id);
    };
    // The class written is a parameter apart from the call itself, so a case can put a wrong class
    // in front of a well-formed body.
    const auto call = [&](Packet& m, OxaBase* target, const RuntimeClass* record) {
        Thing::RPC_local_setValue setValue;
        setValue.target = target;
        std::get<0>(setValue.arguments) = 1000;
        command(m, NetRole::COMMAND_RPC);
        m.doClassID(record);
        setValue.netSerialize(m);
    };
    // Serves twice: as the right class for a call, and as a class that must be refused when a
    // spawn names it.
    const RuntimeClass* setValueClass = &Thing::RPC_local_setValue::classRecord;
    const std::string cutShort = "The host's stream is cut short or malformed in ";
    const struct {
        const char* what;
        std::function<void(Packet&)> write;
        std::string message;
        // Bytes left off the end.
        int cut = 0;
    } cases[] = {
        {"a spawn under another id than the one the client draws",
         [&](Packet& m) { spawn(m, NetRole::SPAWNOBJ, &Thing::classRecord, drawn + 5); },
         "Object [^ ]+ ID should be " + std::to_string(drawn + 5) + ", but is " + std::to_string(drawn) + "\\."},
        {"a spawn under an id in use",
         [&](Packet& m) { spawn(m, NetRole::SPAWNNAMED, &Thing::classRecord, 1); },
         "Object [^ ]+ cannot take ID 1\\."},
        {"a copy of an unknown object",
         [&](Packet& m) {
             command(m, NetRole::COPYOBJ);
             m.doUInt(copied->objectUID);
             copied->netSerializeContents(m);
         },
         "Could not find object ID 4242\n"},
        {"a call aimed at an unknown object", [&](Packet& m) { call(m, aimedAt, setValueClass); },
         "Could not find object ID 4243\n"},
        {"a state that lists an unknown object",
         [&](Packet& m) {
             command(m, NetRole::COPYOBJ);
             int32_t id = 1;
             m.doUInt(id);
             host.root->netSerializeContents(m);
         },
         "Could not find object ID 4244\n"},
        {"a command code that names no command", [&](Packet& m) { command(m, 7); }, "Unknown packet command: 7\n"},
        {"a spawn of a class number that names nothing",
         [&](Packet& m) {
             command(m, NetRole::SPAWNOBJ);
             // Writes the class number directly, because doClassID takes a class record and no
             // record stands for this number.
             int32_t index = 100000;
             m.doUInt(index);
         },
         "Could not find the class of a received object\\."},
        {"a spawn of a class without a factory",
         [&](Packet& m) { spawn(m, NetRole::SPAWNNAMED, &Property::classRecord, 4301); },
         "Class [^ ]+ cannot make a received object\\."},
        {"a spawn of a class that is no object",
         [&](Packet& m) { spawn(m, NetRole::SPAWNNAMED, setValueClass, 4301); },
         "Class [^ ]+ cannot make a received object\\."},
        {"a call of a class number that names nothing",
         [&](Packet& m) {
             command(m, NetRole::COMMAND_RPC);
             int32_t index = 100000;
             m.doUInt(index);
         },
         "Could not find the class of a received call\\."},
        {"a call of a class that is no call", [&](Packet& m) { call(m, &shared, &Thing::classRecord); },
         "Class [^ ]+ cannot make a received call\\."},
        {"a copy cut short",
         [&](Packet& m) {
             command(m, NetRole::COPYOBJ);
             m.doUInt(shared.objectUID);
             shared.netSerializeContents(m);
         },
         cutShort + "the copy of object ID 4300\\.", 1},
        {"a copy whose id runs past five bytes",
         [&](Packet& m) {
             command(m, NetRole::COPYOBJ);
             // The first five bytes each have their top bit set, so the id asks for a sixth.
             uint8_t id[] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
             m.doBytes(id, sizeof id);
         },
         cutShort + "a COPYOBJ\\."},
        {"a call cut short", [&](Packet& m) { call(m, &shared, setValueClass); },
         cutShort + "a call of [^ ]+\\.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Packet message(Packet::FLAG_NETWORK);
        {
            CurrentRole current(host);
            c.write(message);
        }
        // A cut of 1 withholds the last byte, so reading runs out before the contents of the
        // object or call are complete. The other cases hand over the whole message and must stop
        // on what it says.
        message.setReceived(message.getLength() - c.cut);
        CurrentRole current(client);
        // The child process takes the damage: in this process client keeps its objects and its
        // next id, so every case starts from the same state and drawn stays right.
        EXPECT_EXIT(client.processCommands(message), ::testing::ExitedWithCode(255),
                    "Error: " + c.message + ".* Function: NetRole::replicationFault\\(\\)");
    }
    // listed leaves the tree before it is deleted, or the root would keep a link to freed memory.
    host.root->removeChild(listed);
    for (OxaBase* object : {copied, aimedAt, listed}) {
        host.unregisterObject(object);
        delete object;
    }
    host.unregisterObject(&shared);
    client.unregisterObject(&sharedOnClient);
}

TEST_F(NetRoleTest, AtMostOneNetworkTickPerFrame)
{
    constexpr double PERIOD = 0.05;
    NetRole role(NetHost::GAME_LAN, true, u"Kestrov", 4.22, u"P", PERIOD);
    role.tick(0, 150 * PERIOD);
    EXPECT_EQ(role.tickCount, 1);
    EXPECT_NEAR(role.nextTickTime - role.networkTime, PERIOD, 1e-9) << "a long stall starts afresh";
    // The next tick was due one period on, so after 3.5 periods it is 2.5 overdue. One tick runs,
    // the missed ones are dropped, and the beat is kept: the next falls at 4 periods, half a
    // period away.
    role.tick(0, 3.5 * PERIOD);
    EXPECT_EQ(role.tickCount, 2);
    EXPECT_NEAR(role.nextTickTime - role.networkTime, PERIOD / 2, 1e-9);
    // A quarter of the remaining half period passes into a quarter left, so no tick is due.
    role.tick(0, PERIOD / 4);
    EXPECT_EQ(role.tickCount, 2);
    EXPECT_FALSE(role.bTicked);
    EXPECT_EQ(THEROLE, nullptr) << "the role is current only inside its tick";
}

TEST_F(NetRoleTest, QuitReasonsHaveTheirTexts)
{
    // Reasons 5 and 6 have no text of their own and share the fallback, while 7 has one again, so
    // the known reasons are not one unbroken range.
    const std::pair<int, const char16_t*> cases[] = {
        {1, u"User requested exit."},       {2, u"Disconnected from server."},
        {3, u"Game over."},                 {4, u"Playback finished."},
        {5, u"Quit for an unknown reason."}, {6, u"Quit for an unknown reason."},
        {7, u"Emergency exit requested."},
    };
    for (const auto& [reason, text] : cases) {
        client.quitReason = reason;
        // Wrapped in a string so that the characters are compared and not the two pointers.
        EXPECT_EQ(std::u16string(client.getQuitReasonText()), text) << reason;
    }
}

// A value that travels rounded to a float, as a timer does.
class Timer : public OxaBase {
public:
    OXA_DECLARE_CLASS()
    void netSerializeContents(Packet& packet) override
    {
        OxaBase::netSerializeContents(packet);
        packet.doDoubleAsFloat(elapsed);
    }

    double elapsed = 0;
};

}  // namespace

OXA_REGISTER_CLASS_ID(Timer, 0x7E570301, OxaBase);

namespace {

// A client records its session; a fresh client replays it and ends where the
// recorded one did.
class RecordingTest : public ServerAndClient {
protected:
    // Frames of a third of a network tick: each message of the host carries
    // three frames, which the client plays one by one.
    static constexpr double SHORT_FRAME = STEP / 3;

    // Time passes for both sides even when only one of them ticks. Leaving the client out lets
    // messages pile up for it; leaving the host out lets the client catch up.
    void shortFrames(int count, bool bHost = true, bool bClient = true)
    {
        for (int i = 0; i < count; ++i) {
            clock.advance(SHORT_FRAME);
            if (bHost)
                server->tick(engine.getTime(), SHORT_FRAME);
            if (bClient)
                client->tick(engine.getTime(), SHORT_FRAME);
        }
    }

    // Replays the recording, ticking by the step, until it has finished and
    // played out or the tick limit; the replaying client.
    std::unique_ptr<Client> replay(double step, int limit)
    {
        // Ends the client's own recording first, so the file is closed before the replay opens it.
        client->netRecorder.reset();
        auto replaying = std::make_unique<Client>(NetHost::GAME_PLAYBACK, u"Kestrov", 4.22, u"Pilot", STEP);
        replaying->startPlayback(widePath);
        // A quit reason alone is not enough: the file can be read to its end while messages still
        // wait in the inbox. The limit keeps a replay that never finishes from hanging the test.
        for (int i = 0; i < limit && !(replaying->quitReason != 0 && replaying->inbox.empty()); ++i) {
            clock.advance(step);
            replaying->tick(engine.getTime(), step);
        }
        return replaying;
    }

    std::string path = testUserFolder() + "session.traffic";
    std::u16string widePath = utf8ToWide(path);
};

TEST_F(RecordingTest, ASessionWithoutMessagesIsTheHeaderAndTheFullState)
{
    client->startRecording(widePath);
    // Builds the expected state by the same two calls in the same order, a frame start and then
    // the full state, to learn its length.
    Packet state(Packet::FLAG_NETWORK);
    client->writeFrameStart(state);
    client->writeFullState(&state);
    client->netRecorder.reset();
    const std::string bytes = readFileBytes(path);
    // The 12 bytes are the head of the single record: 8 for its time and 4 for its length.
    ASSERT_EQ(bytes.size(), size_t(NetRecorder::HEADER_SIZE + 12 + state.getLength()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), "Kestrov");
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 36), "4.22");
    EXPECT_EQ(uint8_t(bytes[60]), 0xC4) << "2500, little-endian";
    EXPECT_EQ(uint8_t(bytes[61]), 0x09);
}

TEST_F(RecordingTest, AReplayEndsWhereTheRecordedGameEnded)
{
    startBoth();
    ASSERT_TRUE(join());
    client->startRecording(widePath);
    for (int round = 1; round <= 5; ++round) {
        changeWorld(round);
        frames(2);
    }
    client->netRecorder.reset();

    Client replay(NetHost::GAME_PLAYBACK, u"Kestrov", 4.22, u"Pilot", NetRole::NETWORK_TICK_PERIOD);
    replay.startPlayback(widePath);
    // Checked before the first tick: the host's id comes from the header, which startPlayback has
    // already read.
    EXPECT_EQ(replay.hostUID, client->hostUID);
    for (int i = 0; i < 200 && replay.quitReason == 0; ++i) {
        clock.advance(STEP);
        replay.tick(engine.getTime(), STEP);
    }
    EXPECT_EQ(replay.quitReason, NetRole::QUIT_PLAYBACK_FINISHED);
    EXPECT_EQ(describeTree(replay), describeTree(*client));
    // Equal generators show that the replay made the same draws, which a matching tree alone would
    // not prove.
    EXPECT_TRUE(replay.netRandom == client->netRandom);
}

// A replay that ticks less often than the messages came takes every due
// message at each tick, and so ends when the recorded game did.
TEST_F(RecordingTest, AReplayTakesEveryDueMessageAtEachTick)
{
    constexpr int ROUNDS = 9;
    startBoth();
    ASSERT_TRUE(join());
    client->startRecording(widePath);
    for (int round = 1; round <= ROUNDS; ++round) {
        changeWorld(round);
        frames(1);
    }
    // Nine messages at three per tick need 3 ticks, and 2 are spare. A replay that took one
    // message per tick would have only five of the nine by then.
    const std::unique_ptr<Client> replaying = replay(3 * STEP, ROUNDS / 3 + 2);
    EXPECT_EQ(replaying->quitReason, NetRole::QUIT_PLAYBACK_FINISHED);
    // The last messages may have been taken in but not yet played, so ticking goes on at the
    // normal step until the inbox is empty.
    for (int i = 0; i < ROUNDS && !replaying->inbox.empty(); ++i) {
        clock.advance(STEP);
        replaying->tick(engine.getTime(), STEP);
    }
    EXPECT_EQ(describeTree(*replaying), describeTree(*client));
}

// A client behind the host starts its recording once it has played every
// frame it holds, and what reaches it meanwhile follows the state it
// writes then: the replay ends where the recorded game did.
TEST_F(RecordingTest, AClientWithFramesToPlayStartsItsRecordingOnceItHasPlayedThem)
{
    startBoth();
    ASSERT_TRUE(join());
    int round = 0;
    const auto changingFrames = [&](int count, bool bClient) {
        for (int i = 0; i < count; ++i) {
            changeWorld(++round);
            shortFrames(1, true, bClient);
        }
    };
    // Six short frames are two network ticks of the host. The client does not tick meanwhile, so
    // it falls behind.
    changingFrames(6, false);
    // One client frame in three is a network tick, so three are enough to reach the one that takes
    // the messages in.
    for (int i = 0; i < 3 && !client->bFramePending; ++i)
        shortFrames(1, false);
    ASSERT_TRUE(client->bFramePending);
    ASSERT_EQ(client->inbox.size(), 2u);
    // Two more frames of the client's own, while the host sends a message
    // that the client takes at its third, its next network tick.
    shortFrames(2, false);
    changingFrames(3, false);
    client->startRecording(widePath);
    EXPECT_TRUE(client->bRecordingWaits);
    // The recording may start only between frames, when none is left to play; the host stands
    // still so that nothing new arrives during the wait.
    for (int i = 0; i < 6 && client->bRecordingWaits; ++i)
        shortFrames(1, false);
    EXPECT_FALSE(client->bRecordingWaits);
    EXPECT_EQ(client->inbox.size(), 1u) << "the message that came meanwhile is taken after the state";
    changingFrames(9, true);
    // Six frames without changes, two network ticks, give the last changes time to reach the
    // client and the recording.
    shortFrames(6);
    const std::unique_ptr<Client> replaying = replay(STEP, 40);
    EXPECT_EQ(describeTree(*replaying), describeTree(*client));
    EXPECT_TRUE(replaying->netRandom == client->netRandom);
}

// Writing its state into the recording leaves the client's values as they
// were: a value rounded where it travels is not rounded in the client.
TEST_F(RecordingTest, RecordingLeavesTheClientsValuesAsTheyWere)
{
    Timer timer;
    // Registered before the recording starts, so that the full state includes the timer.
    client->registerObject(&timer);
    // 0.1 has no exact float: it becomes about 0.1000000015. If writing stored the rounded value
    // back, the comparison below would fail.
    timer.elapsed = 0.1;
    client->startRecording(widePath);
    EXPECT_EQ(timer.elapsed, 0.1);
    client->unregisterObject(&timer);
}

TEST_F(RecordingTest, ADamagedRecordingIsRefusedOrEndsWhereItIsCut)
{
    startBoth();
    ASSERT_TRUE(join());
    client->startRecording(widePath);
    changeWorld(1);
    frames(2);
    client->netRecorder.reset();
    const std::string whole = readFileBytes(path);

    const auto replayOf = [&](const std::string& bytes) {
        // The stream is a temporary and closes at the end of this statement, so startPlayback
        // finds the complete file. It overwrites the recording, which is why whole was read
        // beforehand.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        auto replay = std::make_unique<Client>(NetHost::GAME_PLAYBACK, u"Kestrov", 4.22, u"Pilot", 0.05);
        replay->startPlayback(widePath);
        for (int i = 0; i < 50 && replay->quitReason == 0; ++i) {
            clock.advance(STEP);
            replay->tick(engine.getTime(), STEP);
        }
        return replay;
    };

    std::string otherVersion = whole;
    // The version text starts at byte 32, so this changes its last character and turns 4.22 into
    // 4.21.
    otherVersion[32 + 3] = '1';
    auto refused = replayOf(otherVersion);
    EXPECT_EQ(refused->quitReason, NetRole::QUIT_PLAYBACK_FINISHED);
    EXPECT_EQ(refused->hostUID, 0) << "nothing taken from a refused header";
    EXPECT_EQ(refused->getObjectCount(), 0);

    // Keeps the time, the length and a single byte of the full state: the length promises more
    // than the file holds.
    const std::string cut = whole.substr(0, NetRecorder::HEADER_SIZE + 12 + 1);
    EXPECT_EQ(replayOf(cut)->quitReason, NetRole::QUIT_PLAYBACK_FINISHED) << "a record cut inside its bytes";
    // Eight bytes hold just the time. All 50 ticks then pass without a quit reason.
    const std::string timeOnly = whole.substr(0, NetRecorder::HEADER_SIZE + 8);
    EXPECT_EQ(replayOf(timeOnly)->quitReason, NetRole::QUIT_NONE) << "a record without its length ends nothing";
}

}  // namespace

namespace {

// Takes the lines at origin 0, 0, since only their texts matter to the callers.
std::vector<std::u16string> overlayTexts(const NetRole& role)
{
    std::vector<std::u16string> texts;
    for (const NetRole::OverlayLine& line : role.layoutStatistics(0, 0))
        texts.push_back(line.text);
    return texts;
}

class OverlayTest : public ServerAndClient {};

TEST_F(OverlayTest, ShowsTheCountersOnlyWhenAskedFor)
{
    startBoth();
    ASSERT_TRUE(join());
    EXPECT_TRUE(overlayTexts(*server).empty()) << "debug bit 0x200 is clear";
    engine.debugLevel = NetRole::DEBUG_NET_STATISTICS;
    {
        // The calls are made in the server's name, so it must be the current role while they are
        // issued.
        CurrentRole current(*server);
        auto* first = static_cast<Thing*>(server->root->firstChild);
        first->rpc_local_setValue(1);
        first->rpc_local_setValue(2);
    }
    // The counters cover a finished network tick, so one has to pass before the two calls show up.
    frames(1);
    const std::vector<std::u16string> texts = overlayTexts(*server);
    const auto shows = [&texts](const std::u16string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(shows(u"--- SERVER objectMap (4) ---"));
    EXPECT_TRUE(shows(u"--- 1 NODES ---"));
    EXPECT_TRUE(shows(u"2 x _7e570202")) << "the calls of the last network tick, by class";
    EXPECT_EQ(texts.front(), u"OXA (tick/render)");
    // From the origin 10, 5 the second line lies 150 to the right and 20 lower: y falls from 5 to
    // -15, as it grows upwards here.
    const std::vector<NetRole::OverlayLine> lines = server->layoutStatistics(10, 5);
    EXPECT_EQ(lines[1].x, 160);
    EXPECT_EQ(lines[1].y, -15) << "lines go down the screen";
}

}  // namespace
