/*
 * Stages weapon tests in a running game. SetUp joins the peers, gives the host's ship its field
 * and waits for it to fly in; the helpers then plant targets, arm the ship and work its fire key.
 * Game objects are built through rpc_local_ calls, and a new object is registered before the first
 * such call on it. Two further helpers watch what the host sends, one by decoding its command
 * stream, the other by its counters.
 */
#include "WeaponsFixture.h"

#include "engine/object/Packet.h"

#include <algorithm>

OXA_REGISTER_CLASS(TestEnemy, GameObject);
OXA_REGISTER_NAMED_RPC(TestEnemy, local_place);

namespace {

constexpr int KEY_SPACE = 57;

GameField fieldOf(const GameController& controller)
{
    const auto& view = controller.viewRect;
    const auto& play = controller.playRect;
    const auto whole = controller.getPlayRect();
    return {{view[0], view[1], view[2], view[3]},
            {play[0], play[1], play[2], play[3]},
            {whole[0], whole[1], whole[2], whole[3]}};
}

}  // namespace

// The field pointer leads into the object itself, so it holds for as long as the target lives. The
// rectangles are copied, so later changes of the controller's do not reach it.
void TestEnemy::netPostReplicate()
{
    ownField = fieldOf(*GameController::current());
    field = &ownField;
}

void TestEnemy::local_place(Half x, Half y, Half radius, bool bShipSide)
{
    setPosition(x, y, 0);
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(this, 0.0f, 0.0f, Unsent(0), radius);
    GameController* controller = GameController::current();
    // Comes after the circle's construct call, so that there is a finished circle to register; the
    // list is that of the peer running the call.
    registerCollisionCircles(bShipSide ? controller->playerHitList : controller->enemyHitList);
}

void WeaponsTest::SetUp()
{
    ASSERT_TRUE(game.join());
    targets = spawnOnHost<OxaBase>(hostController().blenderContext);
    field = hostField();
    ship().field = &field;
    ASSERT_TRUE(flyIn());
    if (bShedHalo) {
        RoleScope scope(game.host());
        // Empties the whole addons list, so it has to run before a test adds a shield of its own.
        ship().addons->rpc_local_deleteAllChildren();
    }
}

bool WeaponsTest::flyIn()
{
    for (int frame = 0; frame < 4 * 60; ++frame) {
        if (ship().state == PlayerObject::STATE_ALIVE)
            return true;
        game.step();
    }
    return false;
}

bool WeaponsTest::settle()
{
    Vec3 last = shipPosition();
    for (int frame = 0; frame < 4 * 60; ++frame) {
        game.step();
        const Vec3 now = shipPosition();
        // An exact match is meant: the ship rests once a whole frame leaves x and y unchanged. Its
        // z is not looked at.
        if (now.x == last.x && now.y == last.y)
            return true;
        last = now;
    }
    return false;
}

GameField WeaponsTest::hostField()
{
    return fieldOf(hostController());
}

TestEnemy* WeaponsTest::targetAt(float x, float y, float radius, bool bShipSide)
{
    auto* enemy = spawnOnHost<TestEnemy>(targets);
    RoleScope scope(game.host());
    enemy->rpc_local_place(x, y, radius, bShipSide);
    return enemy;
}

Gromlet* WeaponsTest::gromletAt(float x, float y)
{
    RoleScope scope(game.host());
    auto* gromlet = new Gromlet;
    GameController::registerNew(gromlet);
    gromlet->rpc_local_construct();
    gromlet->rpc_local_netPostReplicate();
    gromlet->rpc_local_netPostInitialState();
    hostController().enemies->rpc_local_addChild(gromlet);
    // The cast gives the argument the type GameObject*, which a bare nullptr would not have.
    gromlet->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    return gromlet;
}

TestEnemy* WeaponsTest::enemyAt(float x, float y, float radius)
{
    return targetAt(x, y, radius, false);
}

TestEnemy* WeaponsTest::shipSideTargetAt(float x, float y, float radius)
{
    return targetAt(x, y, radius, true);
}

void WeaponsTest::arm(int32_t type, int32_t level)
{
    RoleScope scope(game.host());
    ship().rpc_local_installWeapon(type, level);
}

void WeaponsTest::holdFire(bool bHeld)
{
    if (bHeld)
        game.input(0).holdKey(KEY_SPACE);
    else
        game.input(0).releaseKey(KEY_SPACE);
}

std::vector<GameObject*> WeaponsTest::shots(OxaBase* list)
{
    std::vector<GameObject*> found;
    // Dead shots can still be linked, so they are passed over. The casts are unchecked: a list
    // passed in must hold GameObjects alone.
    for (BasicLink* link = (list ? list : hostController().playerShots)->firstChild; link; link = link->next)
        if (!link->bDead)
            found.push_back(static_cast<GameObject*>(static_cast<OxaBase*>(link)));
    return found;
}

Satellite* releaseSatelliteAt(NetRole& host, int32_t type, const Vec3& at)
{
    RoleScope scope(host);
    Satellite* satellite = Satellite::createByType(type);
    GameController::registerNew(satellite);
    satellite->rpc_local_spawn(at.x, at.y, Unsent(0));
    satellite->rpc_local_netPostReplicate();
    satellite->rpc_local_netPostInitialState();
    HeadlessGame::rootOf(host)->gameController->freeSatellites->rpc_local_addChild(satellite);
    satellite->rpc_local_setMotion(at.x, at.y, Unsent(at.z), 0.0f, 0.0f, Unsent(0));
    return satellite;
}

std::vector<std::unique_ptr<RPC>> WeaponsTest::callsSentBy(const std::function<void()>& action)
{
    NetRole& host = game.host();
    // From a frame whose network tick sent everything before.
    for (int frame = 0; frame < 10 && host.commandStream.getLength() > 0; ++frame)
        game.step();
    EXPECT_EQ(host.commandStream.getLength(), 0);
    RoleScope scope(host);
    action();
    const int length = host.commandStream.getLength();
    // Works on a copy, so the calls stay in the host's stream and still go out to the clients.
    Packet sent(Packet::FLAG_NETWORK, length);
    std::copy_n(host.commandStream.data(), length, sent.data());
    sent.setReceived(length);
    std::vector<std::unique_ptr<RPC>> calls;
    while (!sent.isFailed() && sent.getPosition() < sent.getLength()) {
        uint8_t code = 0;
        sent.doBits(code, NetRole::COMMAND_BITS);
        const RuntimeClass* record = nullptr;
        sent.doClassID(record);
        // Commands follow one another without a length, so after one that cannot be decoded the
        // start of the next is unknown and reading has to stop.
        if (code != NetRole::COMMAND_RPC || !record) {
            ADD_FAILURE() << "a command other than a call, " << int(code);
            break;
        }
        calls.emplace_back(static_cast<RPC*>(record->factory()));
        calls.back()->netSerialize(sent);
    }
    EXPECT_FALSE(sent.isFailed());
    return calls;
}

int WeaponsTest::callsSent(const RuntimeClass& call, int frames)
{
    NetRole& host = game.host();
    const size_t index = size_t(call.index);
    int sent = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const int before = host.rpcCountsOut[index];
        // With 3 calls counted before the step and 2 made in it, a frame without a tick leaves 5
        // in rpcCountsOut; a frame with one has moved the 5 to rpcCountsLast. Both give 5 - 3 = 2.
        game.step();
        // A frame that ends in a network tick starts the counts afresh.
        sent += (host.bTicked ? host.rpcCountsLast[index] : host.rpcCountsOut[index]) - before;
    }
    return sent;
}
