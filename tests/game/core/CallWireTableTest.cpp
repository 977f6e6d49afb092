#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "engine/object/RPC.h"
#include "engine/object/RuntimeClass.h"
#include "game/core/ContextStarfield.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/RecordingRole.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/SpinShield.h"
#include "game/weapons/Weapon.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// Every remote call as the table of calls gives it: the coding of each
// argument in wire order and the peers it runs on, held against what each
// registered call class says of itself; then the bytes of a few calls.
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
    // Peers agree: the host turns its spinning step at the precision the
    // clients receive.
    {"NavTargetSpin::local_setSpinAngle",
     "runs on every peer: a host-only exact angle turns the host's rolling ball off the clients' "
     "(SpinTreeWavesTest.BuildsItsRosterAndEndsWhenEverythingIsShot/RollingBall)"},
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
};

// Each registered call class by its "Class::body".
std::map<std::string, Described> registeredCalls()
{
    std::map<std::string, Described> calls;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record == &RPC::classRecord || !record->isKindOf(RPC::classRecord) || !record->factory)
            continue;
        const std::unique_ptr<RPC> call(static_cast<RPC*>(record->factory()));
        calls[call->bodyName()] = {call->argumentCodings(), call->flags()};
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

// A correction the host has made to itself goes to the clients alone: the
// host keeps its whole value.
TEST(CallWireTableTest, TheHostKeepsItsOwnSpinAngle)
{
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole host;
    SpinShield shield;
    shield.orbitAngle = 1.2345678f;
    shield.rpc_local_syncAngle(2.5f);
    EXPECT_EQ(shield.orbitAngle, 1.2345678f);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].call, &SpinShield::RPC_local_syncAngle::classRecord);
}

}  // namespace
