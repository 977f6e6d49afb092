#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "engine/object/Packet.h"
#include "engine/object/RPC.h"
#include "engine/object/RuntimeClass.h"
#include "game/core/ContextStarfield.h"
#include "game/core/GameController.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupLinked.h"
#include "game/core/NavTargets.h"
#include "game/core/RecordingRole.h"
#include "game/core/Wave.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/SpinShield.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/Wingman.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

// Every remote call as the table of calls gives it: the coding of each
// argument in wire order (a text with its limit: "str256u" at most 256
// UTF-16 units, "str256b" at most 256 UTF-8 bytes) and the peers it runs
// on, held against what each registered call class says of itself, every
// registered class with its row; then the bytes of a few calls.
namespace {

struct CallRow {
    const char* name;  // "Class::body"
    const char* codings;
    int runsOn;  // RPC::Flags
};

constexpr CallRow CALL_TABLE[] = {
#include "game/core/CallWireTable.inc"
};

// Rows the program departs from, each with the fault it mends or why it
// stays.
struct KeptDeparture {
    const char* name;
    const char* why;
};

constexpr KeptDeparture KEPT_DEPARTURES[] = {
    // Peers agree: the host moves its own copy of a ship at the precision
    // the clients receive, as they do.
    {"PlayerObject::local_setTarget", "runs on every peer: a host-only exact target leaves the host's ship off the "
                                      "clients' (PlayerTest, LossyLinkTest)"},
    // Lost data: the chat entry takes 25 characters, which may be up to 75
    // bytes; held to 40 bytes, the host would drop such a line unseen.
    {"PlayerInfo::local_sendChatMessage",
     "40 UTF-16 units, not 40 bytes: a line of the 25 characters the chat entry takes may need more than 40 bytes "
     "(CallWireTableTest.EveryTextIsHeldToItsLimit: 40 units of two bytes each are read)"},
};

const KeptDeparture* keptDeparture(const std::string& name)
{
    for (const KeptDeparture& kept : KEPT_DEPARTURES)
        if (name == kept.name)
            return &kept;
    return nullptr;
}

struct Described {
    std::string codings;
    int flags;
    const RuntimeClass* record;
};

// Each registered call class by its "Class::body".
std::map<std::string, Described> registeredCalls()
{
    std::map<std::string, Described> calls;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record == &RPC::classRecord || !record->isKindOf(RPC::classRecord) || !record->factory)
            continue;
        const std::unique_ptr<RPC> call(static_cast<RPC*>(record->factory()));
        calls[call->bodyName()] = {call->argumentCodings(), call->flags(), record};
    }
    return calls;
}

std::string describe(int flags)
{
    switch (flags) {
    case RPC::EVERY_PEER:
        return "RPC::EVERY_PEER";
    case RPC::CLIENTS_ONLY:
        return "RPC::CLIENTS_ONLY";
    case RPC::ON_SERVER:
        return "RPC::ON_SERVER";
    case RPC::CLIENT_REQUEST:
        return "RPC::CLIENT_REQUEST";
    default:
        return std::to_string(flags);
    }
}

std::map<std::string, const CallRow*> rowsByName()
{
    std::map<std::string, const CallRow*> rows;
    for (const CallRow& row : CALL_TABLE)
        EXPECT_TRUE(rows.emplace(row.name, &row).second) << "two rows for " << row.name;
    return rows;
}

TEST(CallWireTableTest, EveryCallOfTheTableIsRegisteredWithItsCodingsAndPeers)
{
    const std::map<std::string, Described> calls = registeredCalls();
    for (const CallRow& row : CALL_TABLE) {
        SCOPED_TRACE(row.name);
        const auto found = calls.find(row.name);
        const bool bAsTheTable = found != calls.end() && found->second.codings == row.codings &&
                                 found->second.flags == row.runsOn;
        if (const KeptDeparture* kept = keptDeparture(row.name)) {
            // A departure that has come back to the table leaves the list.
            EXPECT_FALSE(bAsTheTable) << "kept for: " << kept->why;
            continue;
        }
        if (found == calls.end()) {
            ADD_FAILURE() << "no call class is registered under this name";
            continue;
        }
        EXPECT_EQ(found->second.codings, row.codings);
        EXPECT_EQ(describe(found->second.flags), describe(row.runsOn));
    }
}

// Calls that the tests' own fixtures register: no game outside a test
// carries them.
const std::set<std::string> FIXTURE_CALLS = {
    "WaveQuiet::local_createWave",
    "NavigatedMover::local_setNavigator",
    "KillWatcher::local_watch",
};

// A call class that peers and recordings may carry is one the table gives.
TEST(CallWireTableTest, EveryRegisteredCallHasItsRow)
{
    const std::map<std::string, const CallRow*> rows = rowsByName();
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record == &RPC::classRecord || !record->isKindOf(RPC::classRecord))
            continue;
        ASSERT_NE(record->factory, nullptr) << wideToUtf8(record->getName());
        const std::unique_ptr<RPC> call(static_cast<RPC*>(record->factory()));
        if (FIXTURE_CALLS.contains(call->bodyName()))
            continue;
        EXPECT_TRUE(rows.contains(call->bodyName()))
            << "the call class " << wideToUtf8(record->getName()) << " (\"" << call->bodyName() << "\") has no row";
    }
}

// What a reader of a call's arguments gets, each argument coded as its word
// says, the text ones as the given text.
void writeArguments(Packet& packet, const std::string& codings, const std::u16string& text)
{
    int32_t none = 0;
    packet.doUInt(none);  // no target
    std::istringstream words(codings);
    for (std::string word; words >> word;) {
        int32_t number = 0;
        uint32_t raw = 0;
        float real = 0;
        bool bit = false;
        std::u16string written = text;
        if (word == "int")
            packet.doInt(number);
        else if (word == "obj")
            packet.doUInt(number);
        else if (word == "u32")
            packet.doDWORD(raw);
        else if (word == "f16")
            packet.doFloat16(real);
        else if (word == "f32")
            packet.doFloat(real);
        else if (word == "bit")
            packet.doBool(bit);
        else if (word.starts_with("str"))
            packet.doUString(written, -1);
        else
            ASSERT_EQ(word, "unsent") << "a coding word of no known form";
    }
}

struct TextLimit {
    int limit;
    bool bBytes;
};

std::optional<TextLimit> textLimitOf(const std::string& codings)
{
    std::istringstream words(codings);
    for (std::string word; words >> word;)
        if (word.starts_with("str"))
            return TextLimit{std::stoi(word.substr(3)), word.back() == 'b'};
    return std::nullopt;
}

// Each call with a text reads one at its limit and refuses one past it, in
// the measure its coding names: a text of two-byte characters tells units
// from bytes.
TEST(CallWireTableTest, EveryTextIsHeldToItsLimit)
{
    int texts = 0;
    for (const auto& [name, described] : registeredCalls()) {
        const std::optional<TextLimit> limit = textLimitOf(described.codings);
        if (!limit)
            continue;
        ++texts;
        const int atTheLimit = limit->bBytes ? limit->limit / 2 : limit->limit;
        for (const int characters : {atTheLimit, atTheLimit + 1}) {
            SCOPED_TRACE(name + " with " + std::to_string(characters) + " two-byte characters");
            Packet packet(Packet::FLAG_NETWORK, 4096);
            writeArguments(packet, described.codings, std::u16string(size_t(characters), u'\u00e9'));
            packet.rewindToRead();
            const std::unique_ptr<RPC> call(static_cast<RPC*>(described.record->factory()));
            call->netSerialize(packet);
            EXPECT_EQ(packet.isFailed(), characters > atTheLimit);
        }
    }
    EXPECT_GT(texts, 0);
}

TEST(CallWireTableTest, EveryKeptDepartureIsARowOfTheTable)
{
    for (const KeptDeparture& kept : KEPT_DEPARTURES) {
        if (*kept.name == '\0')
            continue;
        bool bFound = false;
        for (const CallRow& row : CALL_TABLE)
            bFound = bFound || std::string(row.name) == kept.name;
        EXPECT_TRUE(bFound) << kept.name;
    }
}

// The call as written, without a target (its id 0 takes one byte), and the
// same call as a receiver reads it back; the bytes written.
template <class Call>
int roundTrip(Call& sent, Call& received)
{
    Packet packet(Packet::FLAG_NETWORK, 64);
    sent.netSerialize(packet);
    const int bytes = packet.getLength();
    packet.rewindToRead();
    received.netSerialize(packet);
    EXPECT_FALSE(packet.isFailed());
    return bytes;
}

TEST(CallWireTableTest, TheViewAngleTravelsWhole)
{
    GameController::RPC_local_setViewAngle sent, received;
    sent.arguments = {1.2345678f, 0.5f};
    EXPECT_EQ(roundTrip(sent, received), 7);  // the target, 4 raw bytes, a 16-bit rate
    EXPECT_EQ(float(std::get<0>(received.arguments)), 1.2345678f);
    EXPECT_EQ(float(std::get<1>(received.arguments)), 0.5f);

    ContextStarfield::RPC_local_setAngle starfieldSent, starfieldReceived;
    starfieldSent.arguments = {1.2345678f};
    EXPECT_EQ(roundTrip(starfieldSent, starfieldReceived), 5);
    EXPECT_EQ(float(std::get<0>(starfieldReceived.arguments)), 1.2345678f);
}

TEST(CallWireTableTest, AShotAndAHitLeaveZBehind)
{
    Weapon::RPC_local_fire shot, shotRead;
    shot.arguments = {10.5f, -20.25f, 3.0f, 1.5f};
    EXPECT_EQ(roundTrip(shot, shotRead), 7);  // the target and three 16-bit floats
    EXPECT_EQ(float(std::get<0>(shotRead.arguments)), 10.5f);
    EXPECT_EQ(float(std::get<1>(shotRead.arguments)), -20.25f);
    EXPECT_EQ(float(std::get<2>(shotRead.arguments)), 0.0f);
    EXPECT_EQ(float(std::get<3>(shotRead.arguments)), 1.5f);

    Bullet::RPC_local_onCollideAt hit, hitRead;
    hit.arguments = {nullptr, 10.5f, -20.25f, 3.0f};
    EXPECT_EQ(roundTrip(hit, hitRead), 6);  // the target, the circle and two 16-bit floats
    EXPECT_EQ(float(std::get<3>(hitRead.arguments)), 0.0f);
}

// A zone banner's place travels flat: z stays with the sender. The
// wingman's moves and shots carry theirs.
TEST(CallWireTableTest, ABannerLeavesZBehindAndTheWingmansCallsCarryIt)
{
    Wave::RPC_local_showZoneBanner banner, bannerRead;
    banner.arguments = {10.0f, -20.0f, 3.0f, 100.0f, true};
    EXPECT_EQ(roundTrip(banner, bannerRead), 8);  // the target, three 16-bit floats and a bit
    EXPECT_EQ(float(std::get<1>(bannerRead.arguments)), -20.0f);
    EXPECT_EQ(float(std::get<2>(bannerRead.arguments)), 0.0f);
    EXPECT_EQ(float(std::get<3>(bannerRead.arguments)), 100.0f);

    Wingman::RPC_local_moveTo move, moveRead;
    move.arguments = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    EXPECT_EQ(roundTrip(move, moveRead), 13);  // the target and six 16-bit floats
    EXPECT_EQ(float(std::get<2>(moveRead.arguments)), 3.0f);
    EXPECT_EQ(float(std::get<5>(moveRead.arguments)), 6.0f);

    Wingman::RPC_local_fire fire, fireRead;
    fire.arguments = {1.0f, 2.0f, 3.0f, 0.5f};
    EXPECT_EQ(roundTrip(fire, fireRead), 9);  // the target and four 16-bit floats
    EXPECT_EQ(float(std::get<2>(fireRead.arguments)), 3.0f);
    EXPECT_EQ(float(std::get<3>(fireRead.arguments)), 0.5f);
}

// A correction the host has made to itself goes to the clients alone: the
// host keeps its whole value.
TEST(CallWireTableTest, TheHostKeepsItsOwnCorrectedAngles)
{
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole host;
    SpinShield shield;
    shield.orbitAngle = 1.2345678f;
    shield.rpc_local_syncAngle(2.5f);
    EXPECT_EQ(shield.orbitAngle, 1.2345678f);
    NavTargetSpin spin;
    spin.localAngle = 1.2345678f;
    spin.rpc_local_setSpinAngle(2.5f);
    EXPECT_EQ(spin.localAngle, 1.2345678f);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(host.sent[0].call, &SpinShield::RPC_local_syncAngle::classRecord);
    EXPECT_EQ(host.sent[1].call, &NavTargetSpin::RPC_local_setSpinAngle::classRecord);
}

// A class that overrides a replicated body has a call class of its own. A
// member's joining a group goes as the group's own class, whatever the
// script holds the group as; a motion's start goes as the navigator sends
// it, the base's, from any motion. Either class, received, runs the
// target's own body.
TEST(CallWireTableTest, AnOverrideTravelsAsTheCallItsSenderNames)
{
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole host;
    EnemyGroup row;
    GroupLinked linked;
    auto* first = new Enemy;
    auto* second = new Enemy;
    formation::place(*first, formation::inGroup(&row));
    formation::place(*second, formation::inGroup(&linked));
    NavTargetLine line;
    line.rpc_local_start(Half(1.0f), Half(2.0f), Unsent(0), Half(0.5f), nullptr);
    const std::vector<RecordingRole::Sent> expected = {
        {&EnemyGroup::RPC_local_addMember::classRecord, &row},
        {&GroupLinked::RPC_local_addMember::classRecord, &linked},
        {&NavTarget::RPC_local_start::classRecord, &line},
    };
    EXPECT_EQ(host.sent, expected);
    EXPECT_EQ(second->getParent(), &linked);

    const std::unique_ptr<RPC> received(static_cast<RPC*>(NavTargetLine::RPC_local_start::classRecord.factory()));
    auto& start = static_cast<NavTargetLine::RPC_local_start&>(*received);
    start.target = &line;
    start.arguments = {Half(3.0f), Half(4.0f), Unsent(0), Half(0), nullptr};
    ASSERT_TRUE(start.isAcceptable());
    start.execute();
    EXPECT_EQ(line.start, Vec3(3.0f, 4.0f, 0.0f));
}

}  // namespace
