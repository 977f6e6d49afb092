#include "engine/base/StringUtil.h"
#include "engine/net/NetRole.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/NavTargets.h"
#include "game/records/Global.h"
#include "harness/HeadlessGame.h"

#include "ForkedPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Whatever a host puts into the state of an object, a client takes it or
// refuses it and plays on: no value of any member leads it into undefined
// behaviour, a hang or freed memory. The host's copy of one object of each
// class goes to a client that shows the game, in a full state (whose values
// travel whole), with one of its values at an extreme of its coding, every
// frame for a second while the client plays and draws; each case in a copy
// of the game of its own, as the game begins and with the first wave under
// way.
namespace {

using Kind = Packet::ValueTap::Kind;

constexpr int FRAMES_OF_COPIES = 60;

struct Extreme {
    const char* name;
    uint32_t bits;
};

constexpr uint32_t bitsOf(float value)
{
    return std::bit_cast<uint32_t>(value);
}

constexpr uint32_t bitsOf(int32_t value)
{
    return std::bit_cast<uint32_t>(value);
}

// What each coding can carry at its ends. Unsigned numbers (counts, object
// and class numbers, text lengths) run from 0, which names no object, to
// the largest; signed ones add -1 and the most negative; a word of 32 bits
// may be a float (1e30, infinities, NaN, -0 and 0) or a word (all bits set).
const std::vector<Extreme>& extremesOf(Kind kind)
{
    static const std::map<Kind, std::vector<Extreme>> extremes = {
        {Kind::UINT, {{"0", 0}, {"INT_MAX", bitsOf(std::numeric_limits<int32_t>::max())}}},
        {Kind::INT,
         {{"INT_MIN", bitsOf(std::numeric_limits<int32_t>::min())},
          {"-1", bitsOf(-1)},
          {"0", 0},
          {"INT_MAX", bitsOf(std::numeric_limits<int32_t>::max())}}},
        {Kind::DWORD,
         {{"1e30", bitsOf(1e30f)},
          {"-1e30", bitsOf(-1e30f)},
          {"infinity", bitsOf(std::numeric_limits<float>::infinity())},
          {"-infinity", bitsOf(-std::numeric_limits<float>::infinity())},
          {"NaN", bitsOf(std::numeric_limits<float>::quiet_NaN())},
          {"-0", 0x80000000u},
          {"0", 0},
          {"all bits", 0xFFFFFFFFu}}},
        {Kind::HALF, {{"1e30", bitsOf(1e30f)}, {"-1e30", bitsOf(-1e30f)}, {"0", 0}}},
    };
    return extremes.at(kind);
}

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::UINT:
        return "unsigned";
    case Kind::INT:
        return "signed";
    case Kind::DWORD:
        return "word";
    case Kind::HALF:
        return "half float";
    }
    return "";
}

// The values an object's copy codes, in order.
class CountingTap : public Packet::ValueTap {
public:
    struct Value {
        Kind kind;
        uint32_t bits;
    };
    std::vector<Value> values;

    void value(Kind kind, uint32_t& bits) override { values.push_back({kind, bits}); }
};

// Puts the extreme in place of the value at its position.
class ReplacingTap : public Packet::ValueTap {
public:
    ReplacingTap(size_t position, uint32_t bits) : position(position), bits(bits) {}

    void value(Kind, uint32_t& value) override
    {
        if (seen++ == position)
            value = bits;
    }

private:
    const size_t position;
    const uint32_t bits;
    size_t seen = 0;
};

struct CopyCase {
    int32_t objectID;
    size_t position;
    Kind kind;
    const Extreme* extreme;
};

// The host's copy of the object in a full state, as a client takes it, its
// values handed to the tap as they are written.
std::unique_ptr<Packet> copyCommand(HeadlessGame& game, int32_t id, Packet::ValueTap& tap)
{
    GameClient& client = game.client(0);
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK);
    {
        RoleScope scope(client);
        client.writeFrameStart(*packet);
    }
    uint8_t code = NetRole::COPYOBJ;
    packet->doBits(code, NetRole::COMMAND_BITS);
    packet->doUInt(id);
    {
        RoleScope scope(game.host());
        packet->setValueTap(&tap);
        game.host().findObject(id)->netSerializeContents(*packet);
        packet->setValueTap(nullptr);
    }
    packet->setReceived(packet->getLength());
    return packet;
}

std::string describe(const CopyCase& copy, GameClient& client)
{
    return "the copy of object " + std::to_string(copy.objectID) + " (" +
           wideToUtf8(client.findObject(copy.objectID)->getClass()->getName()) + ") with its value " +
           std::to_string(copy.position) + " (" + nameOf(copy.kind) + ") at " + copy.extreme->name;
}

// The first object (by id) of each class that none of the classes swept
// before has, each of its values at each extreme that it does not hold.
std::vector<CopyCase> copyCases(HeadlessGame& game, std::set<const RuntimeClass*>& swept)
{
    GameClient& client = game.client(0);
    std::vector<int32_t> ids;
    for (const auto& entry : client.registeredObjects())
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    std::vector<CopyCase> cases;
    for (int32_t id : ids) {
        if (!game.host().findObject(id) || !swept.insert(client.findObject(id)->getClass()).second)
            continue;
        CountingTap values;
        copyCommand(game, id, values);
        for (size_t position = 0; position < values.values.size(); ++position) {
            const CountingTap::Value& value = values.values[position];
            for (const Extreme& extreme : extremesOf(value.kind)) {
                if (extreme.bits != value.bits)
                    cases.push_back({id, position, value.kind, &extreme});
            }
        }
    }
    return cases;
}

// A host that sends the copy in every frame.
void playTheCopies(HeadlessGame& game, const CopyCase& copy)
{
    GameClient& client = game.client(0);
    for (int frame = 0; frame < FRAMES_OF_COPIES; ++frame) {
        if (game.host().findObject(copy.objectID)) {
            ReplacingTap tap(copy.position, copy.extreme->bits);
            const std::unique_ptr<Packet> command = copyCommand(game, copy.objectID, tap);
            RoleScope scope(client);
            client.processCommands(*command);
        }
        game.drawClient(0);
        game.step();
    }
}

// What continuous integration carries of the cases: those that once broke a
// client (a path's points so far apart that its curves had no finite
// length), and every so many of the rest.
bool isSampled(const CopyCase& copy, size_t index, size_t every, GameClient& client)
{
    const RuntimeClass* const once[] = {&NavTargetBezier::classRecord};
    const RuntimeClass* kind = client.findObject(copy.objectID)->getClass();
    const bool bOnce = std::find(std::begin(once), std::end(once), kind) != std::end(once);
    return index % every == 0 || (bOnce && copy.extreme->bits == bitsOf(1e30f));
}

// Every case, or a fixed sample.
void sweepTheCopies(size_t every)
{
    HeadlessGame game(shownGame());
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    ASSERT_EQ(threadCount(), 1u) << "the copies would be forked from a program with more threads";
    const std::string output = std::string(std::getenv("XDG_DATA_HOME")) + "/host-copy.txt";
    std::set<const RuntimeClass*> swept;
    for (const bool bUnderWay : {false, true}) {
        if (bUnderWay) {
            ASSERT_NO_FATAL_FAILURE(playIntoTheFirstWave(game));
        }
        const std::vector<CopyCase> cases = copyCases(game, swept);
        std::string classes;
        for (size_t i = 0; i < cases.size(); ++i) {
            if (i == 0 || cases[i].objectID != cases[i - 1].objectID)
                classes += " " + wideToUtf8(game.client(0).findObject(cases[i].objectID)->getClass()->getName());
        }
        std::printf("%s: %zu cases, every %zu run, of the classes%s.\n", bUnderWay ? "First wave" : "Game begun",
                    cases.size(), every, classes.c_str());
        for (size_t i = 0; i < cases.size(); ++i) {
            if (!isSampled(cases[i], i, every, game.client(0)))
                continue;
            EXPECT_EQ(playInACopy([&] { playTheCopies(game, cases[i]); }, output), "")
                << describe(cases[i], game.client(0));
        }
    }
}

TEST(HostCopySweepTest, NoValueInAnObjectsCopyBreaksAClient)
{
    sweepTheCopies(10);
}

TEST(HostCopySweepTest, NoValueInAnyObjectsCopyBreaksAClient)
{
    sweepTheCopies(1);
}

}  // namespace
