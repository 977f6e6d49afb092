#include "engine/base/StringUtil.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "engine/object/RPC.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/waves/Wave01.h"
#include "game/waves/WaveBarrierIntroduction.h"
#include "game/waves/WaveBossAppleCore.h"
#include "game/waves/WaveBossChef.h"
#include "game/waves/WaveBossCrabA.h"
#include "game/waves/WaveBossCrabB.h"
#include "game/waves/WaveBossCrabC.h"
#include "game/waves/WaveBossEggCannon.h"
#include "game/waves/WaveBossEggCity.h"
#include "game/waves/WaveBossInfiniChick.h"
#include "game/waves/WaveBossMotherDuz4.h"
#include "game/waves/WaveBossMultiplicity.h"
#include "game/waves/WaveBossSuperChickA.h"
#include "game/waves/WaveBossVexling.h"
#include "game/waves/WaveBubbleBath.h"
#include "game/waves/WaveBubbleChain.h"
#include "game/waves/WaveBulletSpray.h"
#include "game/waves/WaveCircus.h"
#include "game/waves/WaveClassic2Squares.h"
#include "game/waves/WaveClassic2x2A.h"
#include "game/waves/WaveClassic2x2B.h"
#include "game/waves/WaveClassic2x2C.h"
#include "game/waves/WaveClassicAttack.h"
#include "game/waves/WaveClassicCircular.h"
#include "game/waves/WaveClassicComb.h"
#include "game/waves/WaveClassicFlag.h"
#include "game/waves/WaveClassicInterleaved.h"
#include "game/waves/WaveClassicSwoop.h"
#include "game/waves/WaveClassicWobble.h"
#include "game/waves/WaveCyclone.h"
#include "game/waves/WaveDescendingBarriers.h"
#include "game/waves/WaveDescendingFencePairs.h"
#include "game/waves/WaveDroidAttack.h"
#include "game/waves/WaveDroidHorizontal.h"
#include "game/waves/WaveDroidRows.h"
#include "game/waves/WaveDroidSPath.h"
#include "game/waves/WaveDroidSurround.h"
#include "game/waves/WaveEggshellIntroduction.h"
#include "game/waves/WaveEggshells.h"
#include "game/waves/WaveEnemyCrossing.h"
#include "game/waves/WaveFeatherAmbush.h"
#include "game/waves/WaveFeatherBelt.h"
#include "game/waves/WaveFenceBarrier.h"
#include "game/waves/WaveFenceGrid.h"
#include "game/waves/WaveFortification.h"
#include "game/waves/WaveGromletRings.h"
#include "game/waves/WaveGromletsNChicks.h"
#include "game/waves/WaveGromletsNChicks2.h"
#include "game/waves/WaveGyroscopeMalfunction.h"
#include "game/waves/WaveOnslaught360.h"
#include "game/waves/WaveOverlappingSquares.h"
#include "game/waves/WaveRecursiveBall.h"
#include "game/waves/WaveRecursiveSquare.h"
#include "game/waves/WaveRollingBall.h"
#include "game/waves/WaveRoulette.h"
#include "game/waves/WaveSafebox.h"
#include "game/waves/WaveSafeboxIntroduction.h"
#include "game/waves/WaveSector.h"
#include "game/waves/WaveShootAndScoot.h"
#include "game/waves/WaveSpiral.h"
#include "game/waves/WaveSupernova.h"
#include "game/waves/WaveSupernovaSafebox.h"
#include "game/waves/WaveSurroundFences.h"
#include "game/waves/WaveSurroundFootball.h"
#include "game/waves/WaveSurroundMorph.h"
#include "game/waves/WaveSweep1.h"
#include "game/waves/WaveSweep2.h"
#include "game/waves/WaveSwimming.h"
#include "game/waves/WaveThreeRingCircus.h"
#include "game/waves/WaveToDo2.h"
#include "game/waves/WaveUFOIntroduction.h"
#include "game/waves/WaveVendingMachine.h"
#include "game/waves/WaveVendingRows.h"
#include "game/waves/WaveVexlingCrossing.h"
#include "game/waves/WaveVexlingFlyby.h"
#include "game/waves/WaveVexlings.h"
#include "harness/HeadlessGame.h"
#include "harness/QuietWave.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The wave's replicated bodies that a class may override, and their senders.
struct WaveBody {
    const char16_t* name;
    void (Wave::*send)();
};

const WaveBody WAVE_BODIES[] = {
    {u"local_onStateChange", &Wave::send_local_onStateChange},
    {u"local_preCreateWave", &Wave::send_local_preCreateWave},
    {u"local_createWave", &Wave::send_local_createWave},
    {u"local_clearWave", &Wave::send_local_clearWave},
};

// A wave class, and which of the bodies above it declares itself.
struct WaveClass {
    std::u16string name;
    const RuntimeClass* record;
    std::array<bool, std::size(WAVE_BODIES)> bOwnBody;
};

#define DECLARES(W, body) std::is_same_v<decltype(&W::body), void (W::*)()>
#define WAVE_CLASS(W)                                                                                 \
    WaveClass{u"" #W, &W::classRecord,                                                                \
              {DECLARES(W, local_onStateChange), DECLARES(W, local_preCreateWave),                    \
               DECLARES(W, local_createWave), DECLARES(W, local_clearWave)}}

const std::vector<WaveClass>& waveClasses()
{
    static const std::vector<WaveClass> classes = {
        WAVE_CLASS(Wave01),
        WAVE_CLASS(WaveBarrierIntroduction),
        WAVE_CLASS(WaveBossAppleCore),
        WAVE_CLASS(WaveBossChef),
        WAVE_CLASS(WaveBossCrabA),
        WAVE_CLASS(WaveBossCrabB),
        WAVE_CLASS(WaveBossCrabC),
        WAVE_CLASS(WaveBossEggCannon),
        WAVE_CLASS(WaveBossEggCity),
        WAVE_CLASS(WaveBossInfiniChick),
        WAVE_CLASS(WaveBossMotherDuz4),
        WAVE_CLASS(WaveBossMultiplicity),
        WAVE_CLASS(WaveBossSuperChickA),
        WAVE_CLASS(WaveBossVexling),
        WAVE_CLASS(WaveBubbleBath),
        WAVE_CLASS(WaveBubbleChain),
        WAVE_CLASS(WaveBulletSpray),
        WAVE_CLASS(WaveCircus),
        WAVE_CLASS(WaveClassic2Squares),
        WAVE_CLASS(WaveClassic2x2A),
        WAVE_CLASS(WaveClassic2x2B),
        WAVE_CLASS(WaveClassic2x2C),
        WAVE_CLASS(WaveClassicAttack),
        WAVE_CLASS(WaveClassicCircular),
        WAVE_CLASS(WaveClassicComb),
        WAVE_CLASS(WaveClassicFlag),
        WAVE_CLASS(WaveClassicInterleaved),
        WAVE_CLASS(WaveClassicSwoop),
        WAVE_CLASS(WaveClassicWobble),
        WAVE_CLASS(WaveCyclone),
        WAVE_CLASS(WaveDescendingBarriers),
        WAVE_CLASS(WaveDescendingFencePairs),
        WAVE_CLASS(WaveDroidAttack),
        WAVE_CLASS(WaveDroidHorizontal),
        WAVE_CLASS(WaveDroidRows),
        WAVE_CLASS(WaveDroidSPath),
        WAVE_CLASS(WaveDroidSurround),
        WAVE_CLASS(WaveEggshellIntroduction),
        WAVE_CLASS(WaveEggshells),
        WAVE_CLASS(WaveEnemyCrossing),
        WAVE_CLASS(WaveFeatherAmbush),
        WAVE_CLASS(WaveFeatherBelt),
        WAVE_CLASS(WaveFenceBarrier),
        WAVE_CLASS(WaveFenceGrid),
        WAVE_CLASS(WaveFortification),
        WAVE_CLASS(WaveGromletRings),
        WAVE_CLASS(WaveGromletsNChicks),
        WAVE_CLASS(WaveGromletsNChicks2),
        WAVE_CLASS(WaveGyroscopeMalfunction),
        WAVE_CLASS(WaveOnslaught360),
        WAVE_CLASS(WaveOverlappingSquares),
        WAVE_CLASS(WaveRecursiveBall),
        WAVE_CLASS(WaveRecursiveSquare),
        WAVE_CLASS(WaveRollingBall),
        WAVE_CLASS(WaveRoulette),
        WAVE_CLASS(WaveSafebox),
        WAVE_CLASS(WaveSafeboxIntroduction),
        WAVE_CLASS(WaveSector),
        WAVE_CLASS(WaveShootAndScoot),
        WAVE_CLASS(WaveSpiral),
        WAVE_CLASS(WaveSupernova),
        WAVE_CLASS(WaveSupernovaSafebox),
        WAVE_CLASS(WaveSurroundFences),
        WAVE_CLASS(WaveSurroundFootball),
        WAVE_CLASS(WaveSurroundMorph),
        WAVE_CLASS(WaveSweep1),
        WAVE_CLASS(WaveSweep2),
        WAVE_CLASS(WaveSwimming),
        WAVE_CLASS(WaveThreeRingCircus),
        WAVE_CLASS(WaveToDo2),
        WAVE_CLASS(WaveUFOIntroduction),
        WAVE_CLASS(WaveVendingMachine),
        WAVE_CLASS(WaveVendingRows),
        WAVE_CLASS(WaveVexlingCrossing),
        WAVE_CLASS(WaveVexlingFlyby),
        WAVE_CLASS(WaveVexlings),
        WAVE_CLASS(WaveQuiet),
    };
    return classes;
}

// The call that the host's sender puts into the frame's calls, read back as
// a peer reads it, and taken out before it runs.
struct SentCall {
    const RuntimeClass* record = nullptr;
    // It would run on its target: the target is of the body's class.
    bool bRunsOnTarget = false;
};

SentCall callSent(NetRole& host, const std::function<void()>& send)
{
    RoleScope scope(host);
    host.bDeferCalls = true;
    send();
    host.bDeferCalls = false;
    const int length = host.deferredCalls.getLength();
    Packet calls(Packet::FLAG_NETWORK, length);
    std::copy_n(host.deferredCalls.data(), length, calls.data());
    calls.setReceived(length);
    host.deferredCalls.reset();
    host.deferredCalls.bWriting = true;

    SentCall sent;
    calls.doClassID(sent.record);
    if (!sent.record || !sent.record->factory)
        return sent;
    const std::unique_ptr<RPC> call(dynamic_cast<RPC*>(sent.record->factory()));
    if (!call)
        return sent;
    call->netSerialize(calls);
    sent.bRunsOnTarget = !calls.isFailed() && call->isAcceptable();
    return sent;
}

std::string idName(const std::u16string& className, const char16_t* body)
{
    return wideToUtf8(RuntimeClass::nameOfId(RuntimeClass::idOfName(className + u"::" + body)));
}

// A wave class registers under the id of its own name, which the schedule
// finds it by.
std::string registeredName(const std::u16string& className)
{
    return wideToUtf8(RuntimeClass::nameOfId(RuntimeClass::idOfName(className)));
}

std::string nameOf(const RuntimeClass* record)
{
    return record ? wideToUtf8(record->getName()) : "none";
}

}  // namespace

// Every wave class is registered under Wave, and its waves are sent calls of
// their own class for the bodies it overrides, registered under the ids of
// "Class::body", and Wave's calls for the bodies it inherits.
TEST(WaveCallsTest, EveryWaveIsSentTheCallsOfTheBodiesItOverrides)
{
    std::set<std::string> registered;
    for (const RuntimeClass* record = RuntimeClassManager::getInstance()->classList; record; record = record->next) {
        if (record != &Wave::classRecord && record->isKindOf(Wave::classRecord))
            registered.insert(nameOf(record));
    }
    std::set<std::string> listed;
    for (const WaveClass& wave : waveClasses())
        listed.insert(registeredName(wave.name));
    EXPECT_EQ(listed, registered) << "the table names every registered wave class";

    HeadlessGame game({});
    ASSERT_TRUE(game.join());
    NetRole& host = game.host();
    for (const WaveClass& c : waveClasses()) {
        SCOPED_TRACE(wideToUtf8(c.name));
        ASSERT_EQ(nameOf(c.record), registeredName(c.name));
        EXPECT_EQ(c.record->parent, &Wave::classRecord) << "registered under " << nameOf(c.record->parent);
        ASSERT_NE(c.record->factory, nullptr);
        Wave* wave = dynamic_cast<Wave*>(c.record->factory());
        ASSERT_NE(wave, nullptr);
        {
            RoleScope scope(host);
            host.registerObject(wave, 0);
        }
        for (size_t b = 0; b < std::size(WAVE_BODIES); ++b) {
            const WaveBody& body = WAVE_BODIES[b];
            SCOPED_TRACE(wideToUtf8(body.name));
            const SentCall sent = callSent(host, [wave, &body] { (wave->*body.send)(); });
            EXPECT_EQ(nameOf(sent.record), idName(c.bOwnBody[b] ? c.name : u"Wave", body.name));
            EXPECT_TRUE(sent.bRunsOnTarget);
        }
        RoleScope scope(host);
        wave->destroy();
    }
}

// A role that takes no registrations ends the program at the script's first
// object, and the failure names the wave's own script and source file, with
// the line there that asked: whether the script asks itself, for an enemy,
// a path or a group made through its class's own construction, or from its
// own helper that code shared between waves calls, and whether the class
// writes its constructor out or lets it be defaulted.
TEST(WaveCallsDeathTest, ARefusedRegistrationNamesTheWavesOwnScript)
{
    const struct {
        const RuntimeClass& record;
        std::string name;
    } scripts[] = {{WaveSector::classRecord, "WaveSector"},
                   {WaveCircus::classRecord, "WaveCircus"},
                   {WaveClassic2x2A::classRecord, "WaveClassic2x2A"},
                   {WaveBubbleChain::classRecord, "WaveBubbleChain"},
                   {WaveClassic2Squares::classRecord, "WaveClassic2Squares"},
                   {WaveBossMultiplicity::classRecord, "WaveBossMultiplicity"}};
    HeadlessGame game({});
    ASSERT_TRUE(game.join());
    NetRole& host = game.host();
    for (const auto& [record, name] : scripts) {
        SCOPED_TRACE(name);
        Wave* wave = dynamic_cast<Wave*>(record.factory());
        ASSERT_NE(wave, nullptr);
        RoleScope scope(host);
        host.registerObject(wave, 0);
        const auto refused = [&] {
            host.bAllowNewObjectRegistations = false;
            wave->send_local_createWave();
        };
        EXPECT_EXIT(refused(), ::testing::ExitedWithCode(255),
                    "Error: Assertion failed.\n Statement: THEROLE->bAllowNewObjectRegistations\n Function: " + name +
                        "::local_createWave\\(\\)\n File: " + name + "\\.cpp\n Line: [1-9]");
        wave->destroy();
    }
}

namespace {

// Runs until every peer fights the wave, comparing the peers at each network
// tick, then for some ticks more; the first difference, else empty. Counts
// how many of the calls the host's stream carried on the way.
std::string runScriptInAgreement(HeadlessGame& game, const std::vector<const RuntimeClass*>& calls, int& carried)
{
    const auto everyoneFights = [&] {
        for (NetRole* peer : game.peers()) {
            if (HeadlessGame::rootOf(*peer)->gameController->state != GameController::STATE_WAVE_RUNNING)
                return false;
        }
        return true;
    };
    carried = 0;
    for (int frame = 0; frame < 60 * 20 && !everyoneFights(); ++frame) {
        const std::string difference = game.stepAndCompare();
        if (!difference.empty())
            return difference;
        for (const RuntimeClass* call : calls)
            carried += game.host().bTicked ? game.host().rpcCountsLast[size_t(call->index)] : 0;
    }
    if (!everyoneFights())
        return "the wave never ran";
    return game.runInAgreement(10);
}

}  // namespace

// The wave's banner and script run on every peer alike through the wave's
// own calls, which every peer makes itself inside the controller's change of
// state: the host's stream carries none of them, nor Wave's, so a recording
// holds the controller's calls alone and plays back to the states that the
// client held.
TEST(WaveCallsTest, AGameAndItsReplayAgreeOnTheWaveThatItsOwnCallsBuilt)
{
    // The spiral has a banner and a script of its own.
    const std::vector<const RuntimeClass*> calls = {
        &WaveSpiral::RPC_local_preCreateWave::classRecord, &WaveSpiral::RPC_local_createWave::classRecord,
        &Wave::RPC_local_preCreateWave::classRecord, &Wave::RPC_local_createWave::classRecord};
    const std::string file = testUserFolder() + "wave-calls.traffic";
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = 6});
    ASSERT_TRUE(game.join());
    game.recordClient(1, file);
    int carried = 0;
    ASSERT_EQ(runScriptInAgreement(game, calls, carried), "");
    EXPECT_EQ(carried, 0);
    EXPECT_FALSE(HeadlessGame::rootOf(game.client(1))->gameController->enemies->listChildren().empty());
    int compared = 0;
    EXPECT_EQ(game.replay(file, compared), "");
    EXPECT_GT(compared, 60);
}
