/*
 * Checks, byte for byte, what game objects write when they are copied into a packet. A table
 * supplies one entry per class: it builds an object with sample values and spells out, through
 * small write helpers, the bytes that the class adds after its parent's. One test compares that
 * expected packet with the object's own output, a second writes a copy, rewinds the same packet
 * and reads it into a fresh object, and a third repeats the byte comparison for a savegame. The
 * fixture has to be up before an entry builds its object.
 */
#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "engine/object/SavegamePacket.h"
#include "game/app/LoaderSteps.h"
#include "game/core/Dock.h"
#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/core/NavTargets.h"
#include "game/core/PlayerObject.h"
#include "game/core/RecordingRole.h"
#include "game/enemies/Fence.h"
#include "game/enemies/Football.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/SatelliteWeapons.h"
#include "game/weapons/Wingman.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Values that a 16-bit float holds exactly, so that a copy reads them back
// as they were written.
constexpr double SECONDS_IN_STATE = 1.5;

// Copies the written bytes out, so two packets compare by length as well as by content: one field
// too many at the end fails just as a wrong one does. The braces pick the vector's range
// constructor, since pointers cannot be elements of a byte list.
std::vector<uint8_t> bytesOf(const Packet& packet)
{
    return {packet.data(), packet.data() + packet.getLength()};
}

// Writes the entry of a pointer field that names no object, as the samples leave their pointers
// unset.
void writeNull(Packet& packet)
{
    OxaBase* none = nullptr;
    packet.doPointer2(none);
}

void writeInt(Packet& packet, int32_t value)
{
    packet.doInt(value);
}

void writeHalf(Packet& packet, float value)
{
    packet.doFloat16(value);
}

// Expected coding of a state machine: current state, pending state, then the time as a 16-bit
// float. The values come from the object itself, so a comparison checks their place and coding,
// while setState decides what they are.
void writeState(Packet& packet, const OxaBase& object)
{
    writeInt(packet, object.state);
    writeInt(packet, object.stateGoto);
    writeHalf(packet, float(object.timeInState));
}

// Places the machine by plain assignment. Passing different values for current and pending lets a
// swap of the two show up in the bytes.
void setState(OxaBase& object, int current, int pending)
{
    object.state = current;
    object.stateGoto = pending;
    object.timeInState = SECONDS_IN_STATE;
}

// One class's copy as play sends it: its parent's contents, then the fields
// of its own in their order and coding, with sample values.
struct Row {
    const char* name;
    // Each call builds a separate object with the same samples, which gives the resume test its
    // writer and its reader.
    std::function<std::unique_ptr<OxaBase>()> make;
    // The rows name the parent class in the call, which turns off virtual dispatch. A plain call
    // would run the class's own override, and the expected packet would then hold the very output
    // under test.
    std::function<void(OxaBase&, Packet&)> parent;
    // Runs right after parent on the same packet, so it appends only what the class itself adds.
    std::function<void(OxaBase&, Packet&)> fields;
    // A fresh object of the class takes the copy without the objects it
    // names, and has a state machine to resume.
    bool bResumesAlone = false;
};

// The cast is unchecked: T must be the type that the same row's make builds, or a base of it.
template <class T>
T& as(OxaBase& object)
{
    return static_cast<T&>(object);
}

// Builds only the table; an object comes into being when a test calls make, with the fixture
// already constructed. A row that leaves out the last value gets bResumesAlone as false.
std::vector<Row> rows()
{
    return {
        {"ship",
         [] {
             auto ship = std::make_unique<PlayerObject>();
             setState(*ship, PlayerObject::STATE_ALIVE, PlayerObject::STATE_DYING);
             // The 3 has no entry among the ship's own fields below; only 10.5 and -20.25 do.
             ship->target = {10.5f, -20.25f, 3};
             ship->heat = 250000;
             ship->overheated = 1;
             return ship;
         },
         [](OxaBase& o, Packet& p) { as<PlayerObject>(o).GameObject::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             auto& ship = as<PlayerObject>(o);
             writeState(p, ship);
             for (int i = 0; i < 4; ++i)
                 writeNull(p);
             writeHalf(p, 10.5f);
             writeHalf(p, -20.25f);
             writeInt(p, 250000);
             // The sample assigns no such value, so this is what a new PlayerObject already holds.
             // A change of that default has to be followed here.
             writeInt(p, 350000);
             writeInt(p, 1);
         }},
        {"fence",
         [] {
             auto fence = std::make_unique<Fence>();
             setState(*fence, Fence::STEP_ON, Fence::STEP_OFF);
             fence->postRadius = 12;
             fence->onTime = 2;
             fence->offTime = 3.5f;
             return fence;
         },
         [](OxaBase& o, Packet& p) { as<Fence>(o).Enemy::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             writeState(p, o);
             writeNull(p);
             writeNull(p);
             for (float value : {12.0f, 2.0f, 3.5f})
                 writeHalf(p, value);
         },
         true},
        {"football",
         [] {
             auto ball = std::make_unique<Football>();
             setState(*ball, Football::STEP_KICK, Football::STEP_LANDED);
             ball->holdTime = 0.5f;
             ball->restTime = 0.25f;
             ball->flightTime = 1.25f;
             ball->holdOffset = {4, -8, 0};
             return ball;
         },
         [](OxaBase& o, Packet& p) { as<Football>(o).Enemy::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             auto& ball = as<Football>(o);
             writeState(p, ball);
             // The member writes itself into the expected packet, so the row checks where it
             // stands among the fields, not how it is coded.
             ball.teammates.netSerializeContents(p);
             // Hold, rest and flight time, then the first two components of holdOffset; the third
             // is not expected.
             for (float value : {0.5f, 0.25f, 1.25f, 4.0f, -8.0f})
                 writeHalf(p, value);
         },
         true},
        {"wingman",
         [] {
             auto wingman = std::make_unique<Wingman>();
             setState(*wingman, Wingman::STATE_REPOSITION, Wingman::STATE_SHOT);
             wingman->burstCounter = 2;
             return wingman;
         },
         [](OxaBase& o, Packet& p) { as<Wingman>(o).Enemy::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             writeState(p, o);
             writeInt(p, 2);
         },
         true},
        {"satellite weapon",
         [] {
             auto satellite = std::make_unique<SatelliteFluGun>();
             setState(*satellite, 0, 0);
             satellite->velocity = {60, -30, 0};
             satellite->shotsFired = 5;
             return satellite;
         },
         [](OxaBase& o, Packet& p) { as<SatelliteFluGun>(o).GameObject::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             auto& satellite = as<SatelliteFluGun>(o);
             writeState(p, satellite);
             writeNull(p);
             // Place only, as with the football's teammates: dockBlend's own coding is taken from
             // dockBlend.
             satellite.dockBlend.netSerializeContents(p);
             writeHalf(p, 60);
             writeHalf(p, -30);
             writeInt(p, 5);
         },
         true},
        {"dock",
         [] {
             auto dock = std::make_unique<Dock>();
             dock->offset = {-20, 50, 0};
             dock->displayMode = Dock::DISPLAY_CHOSEN;
             dock->bDisabled = true;
             dock->rotation.z = 0.75f;
             return dock;
         },
         [](OxaBase& o, Packet& p) { as<Dock>(o).OxaBase::netSerializeContents(p); },
         [](OxaBase&, Packet& p) {
             // The sample does not set this, so a new Dock already holds SHIP_DOCK. The rotation.z
             // set above has no entry here and can reach the copy only through the parent's
             // contents.
             writeInt(p, Dock::SHIP_DOCK);
             writeNull(p);
             writeNull(p);
             writeHalf(p, -20);
             writeHalf(p, 50);
             writeNull(p);
             writeInt(p, Dock::DISPLAY_CHOSEN);
             bool bDisabled = true;
             p.doBool(bDisabled);
         }},
        {"delay group",
         [] {
             auto group = std::make_unique<GroupDelay>();
             // These get values although the row adds no fields: the copy must equal the
             // HoldingGroup contents alone, so appending one of them would fail the comparison.
             group->delayLeft = 2;
             group->minDelay = 0.5;
             group->maxDelay = 1;
             return group;
         },
         [](OxaBase& o, Packet& p) { as<GroupDelay>(o).HoldingGroup::netSerializeContents(p); },
         [](OxaBase&, Packet&) {}},
        {"first-N group",
         [] {
             auto group = std::make_unique<GroupFirstN>();
             // Set for the same reason as the delays above: it must not add to the parent's bytes.
             group->maxActive = 3;
             return group;
         },
         [](OxaBase& o, Packet& p) { as<GroupFirstN>(o).HoldingGroup::netSerializeContents(p); },
         [](OxaBase&, Packet&) {}},
        {"navigation target",
         [] {
             auto target = std::make_unique<NavTargetPoint>();
             target->localPosition = {5, 6, 0};
             target->localAngle = 0.5f;
             target->fadeRate = 4;
             target->alpha = 0.25f;
             target->lifetime = 2.5;
             target->elapsed = 0.75;
             return target;
         },
         [](OxaBase& o, Packet& p) { as<NavTargetPoint>(o).OxaBase::netSerializeContents(p); },
         [](OxaBase&, Packet& p) {
             for (float value : {5.0f, 6.0f, 0.5f})
                 writeHalf(p, value);
             writeNull(p);
             writeNull(p);
             // Together with the two pointers, this int splits the floats into two runs, so the
             // runs cannot be merged without changing the byte order.
             writeInt(p, 0);
             for (float value : {4.0f, 0.25f, 2.5f, 0.75f})
                 writeHalf(p, value);
             bool bFinished = false;
             bool bJustStarted = false;
             p.doBool(bFinished);
             p.doBool(bJustStarted);
         }},
        {"wobbling path",
         [] {
             auto target = std::make_unique<NavTargetBezierWobble>();
             target->amplitude = 30;
             target->frequency = 3.25;
             target->swing = 0.5f;
             target->phase = 1;
             return target;
         },
         [](OxaBase& o, Packet& p) { as<NavTargetBezierWobble>(o).NavTargetBezier::netSerializeContents(p); },
         [](OxaBase&, Packet& p) {
             for (float value : {30.0f, 3.25f, 0.5f, 1.0f})
                 writeHalf(p, value);
         }},
        {"sweeping arc",
         [] {
             auto arc = std::make_unique<BulletElectricityArc2Beam>();
             arc->angleAnim.rate = 0.5f;
             arc->angleAnim.setValue(1);
             arc->angleAnim.setTarget(2, 0);
             return arc;
         },
         [](OxaBase& o, Packet& p) { as<BulletElectricityArc2Beam>(o).BulletElectricityArc::netSerializeContents(p); },
         [](OxaBase& o, Packet& p) {
             // The sample goes through setValue and setTarget, so from, to and progress are read
             // back from the object instead of being repeated as numbers. The row thus checks
             // their order and 16-bit coding.
             const InterpolatedValue& sweep = as<BulletElectricityArc2Beam>(o).angleAnim;
             for (float value : {sweep.rate, sweep.from, sweep.to, sweep.progress})
                 writeHalf(p, value);
         }},
    };
}

class ReplicatedContentsTest : public ::testing::Test {
protected:
    // The body runs once all members exist, so textures and sounds load into gameData with the
    // engine already up. GoogleTest builds a new fixture for each test.
    ReplicatedContentsTest()
    {
        loadGameTextures(gameData);
        loadGameSounds(gameData);
    }

    // Declared before the engine, which is constructed with it; as members are destroyed in
    // reverse order, the clock also outlives the engine.
    FakeClock clock;
    Oxa engine{clock};
    // The pictures and sounds that the classes look up by name.
    OxaBase gameData;
    // No test reads what it records. Its default argument makes it the host's side.
    RecordingRole role;
};

// Each class's copy is its parent's, then its own fields in their order and
// coding: the state machine with its time in the state where the class has
// one, and the timings of the navigation targets as 16-bit floats.
TEST_F(ReplicatedContentsTest, APlayCopyHoldsTheFieldsOfItsClassInOrderAndCoding)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<OxaBase> object = row.make();
        Packet expected(Packet::FLAG_NETWORK);
        // Both packets are filled from the same object, so the comparison relies on writing
        // leaving that object unchanged.
        row.parent(*object, expected);
        row.fields(*object, expected);
        Packet copy(Packet::FLAG_NETWORK);
        object->netSerializeContents(copy);
        EXPECT_EQ(bytesOf(copy), bytesOf(expected));
    }
}

// A peer that takes a copy resumes the machine where the writer is: a play
// copy to the precision it travels in, a full state whole.
TEST_F(ReplicatedContentsTest, APeerThatTakesACopyResumesTheStateMachine)
{
    // Between 1 and 2 a 16-bit float moves in steps of 1/1024. 1.2345678901 is about 1 +
    // 240.2/1024 and reads back as 1 + 240/1024 = 1.234375; the whole value comes back unrounded.
    const struct {
        bool bWhole;
        double seconds;
        double readBack;
    } cases[] = {{false, 1.2345678901, 1.234375}, {true, 1.2345678901, 1.2345678901}};
    for (const Row& row : rows()) {
        if (!row.bResumesAlone)
            continue;
        const std::unique_ptr<OxaBase> object = row.make();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << row.name << (c.bWhole ? " in a full state" : " in play"));
            // Replaces the 1.5 from make, which 16 bits hold exactly and which could not tell the
            // two cases apart.
            object->timeInState = c.seconds;
            Packet copy(Packet::FLAG_NETWORK);
            // Set before the first write; the same packet is read back later, so both directions
            // run with the same setting.
            copy.bWholeValues = c.bWhole;
            object->netSerializeContents(copy);
            copy.rewindToRead();
            const std::unique_ptr<OxaBase> fresh = row.make();
            // make gave this object the writer's own state. Clearing it ensures that the values
            // checked below came out of the packet.
            fresh->state = fresh->stateGoto = 0;
            fresh->timeInState = 0;
            fresh->netSerializeContents(copy);
            // A failed read ends the test here, before fields that may be only partly filled are
            // compared.
            ASSERT_FALSE(copy.isFailed());
            EXPECT_EQ(fresh->state, object->state);
            EXPECT_EQ(fresh->stateGoto, object->stateGoto);
            EXPECT_DOUBLE_EQ(fresh->timeInState, c.readBack);
        }
    }
}

// A docked satellite is saved as its copy, the state machine included.
TEST_F(ReplicatedContentsTest, ASavedSatelliteHoldsTheFieldsOfItsCopy)
{
    SatelliteFluGun satellite;
    setState(satellite, 1, 2);
    // Overrides the 1.5 from setState with another value that 16 bits hold exactly.
    satellite.timeInState = 0.5;
    satellite.shotsFired = 7;
    SavegamePacket expected(Packet::DEFAULT_CAPACITY);
    satellite.GameObject::netSerializeContents(expected);
    writeState(expected, satellite);
    writeNull(expected);
    satellite.dockBlend.netSerializeContents(expected);
    // The velocity is left unassigned above, so zeros are expected where the satellite row has 60
    // and -30.
    writeHalf(expected, 0);
    writeHalf(expected, 0);
    writeInt(expected, 7);
    SavegamePacket saved(Packet::DEFAULT_CAPACITY);
    satellite.netSerializeContents(saved);
    EXPECT_EQ(bytesOf(saved), bytesOf(expected));
}

}  // namespace
