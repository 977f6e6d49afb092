#include "WeaponsFixture.h"

#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"

OXA_REGISTER_CLASS(TestEnemy, GameObject);
OXA_REGISTER_RPC(TestEnemy, local_place, RuntimeClass::idOfName(u"TestEnemy::local_place"));
OXA_REGISTER_CLASS(TestShip, PlayerObject);
OXA_REGISTER_RPC(TestShip, local_arm, RuntimeClass::idOfName(u"TestShip::local_arm"));
OXA_REGISTER_RPC(TestShip, local_addCircle, RuntimeClass::idOfName(u"TestShip::local_addCircle"));
OXA_REGISTER_RPC(TestShip, local_place, RuntimeClass::idOfName(u"TestShip::local_place"));
OXA_REGISTER_RPC(TestShip, local_disarm, RuntimeClass::idOfName(u"TestShip::local_disarm"));

namespace {

// The frames of the shots whose size decides their hits, as the game's
// data lays them out.
constexpr struct {
    const char16_t* name;
    float width;
} FRAMES[] = {
    {u"bulletGatling:0", 64},    {u"bulletMachineGun:0", 32}, {u"bulletMachineGun:1", 32},
    {u"bulletMachineGun:2", 32}, {u"bulletMachineGun:5", 32}, {u"bulletSwarm:0", 24},
    {u"bulletSwarm:1", 24},
};

GameField fieldOf(const GameController& controller)
{
    const auto& view = controller.viewRect;
    const auto& play = controller.playRect;
    return {{view[0], view[1], view[2], view[3]}, {play[0], play[1], play[2], play[3]}};
}

}  // namespace

void TestEnemy::netPostReplicate()
{
    GameController* controller = GameController::current();
    ownField = fieldOf(*controller);
    field = &ownField;
}

void TestEnemy::local_place(float x, float y, float radius)
{
    setPosition(x, y, 0);
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(this, 0.0f, 0.0f, radius);
    registerCollisionCircles(GameController::current()->enemyHitList);
}

void TestShip::netPostReplicate()
{
    ownField = fieldOf(*GameController::current());
    field = &ownField;
}

void TestShip::local_place(float x, float y, float heading)
{
    setAngle(heading);
    rotation.z = heading;
    setPosition(x, y, 0);
}

void TestShip::local_addCircle(float radius)
{
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(this, 0.0f, 0.0f, radius);
    registerCollisionCircles(GameController::current()->playerHitList);
}

void TestShip::tick(double time, double dt)
{
    PlayerObject::tick(time, dt);
    if (weapon) {
        weapon->bTriggerHeld = bTrigger;
        weapon->tick(time, dt);
    }
}

void TestShip::local_disarm()
{
    if (weapon)
        weapon->destroy();
    weapon = nullptr;
}

void TestShip::local_arm(int32_t type, int32_t level)
{
    local_disarm();
    weapon = Weapon::createByType(type);
    GameController::registerNew(weapon);
    weapon->rpc_local_setOwner(playerOwnerOrNull());
    weapon->rpc_local_netPostReplicate();
    weapon->rpc_local_netPostInitialState();
    weapon->rpc_local_setPowerLevel(level);
    rpc_local_setHeat(1.0f);
}

void WeaponsTest::SetUp()
{
    ASSERT_TRUE(game.join());
    for (const auto& frame : FRAMES) {
        auto skin = std::make_unique<Skin>();
        skin->width = frame.width;
        OXA->resourceManager->addResource(skin.get(), frame.name);
        skins.push_back(std::move(skin));
    }
    targets = spawnOnHost<OxaBase>(hostController().blenderContext);
    // Past the re-trigger delay of game time 0, so that a first press fires.
    game.step(12);
}

// Ship weapons live outside the tree: every peer ends its own before the
// game goes.
void WeaponsTest::TearDown()
{
    {
        RoleScope scope(game.host());
        for (BasicLink* link = hostController().ships->firstChild; link; link = link->next)
            if (auto* ship = dynamic_cast<TestShip*>(static_cast<OxaBase*>(link)))
                ship->rpc_local_disarm();
    }
    game.step(5);
}

GameField WeaponsTest::hostField()
{
    return fieldOf(hostController());
}

TestEnemy* WeaponsTest::enemyAt(float x, float y, float radius)
{
    auto* enemy = spawnOnHost<TestEnemy>(targets);
    RoleScope scope(game.host());
    enemy->rpc_local_place(x, y, radius);
    return enemy;
}

TestShip* WeaponsTest::shipAt(float x, float y, float heading)
{
    auto* ship = spawnOnHost<TestShip>(hostController().ships);
    RoleScope scope(game.host());
    ship->rpc_local_setOwner(hostPlayer());
    ship->rpc_local_place(x, y, heading);
    ship->rpc_local_setState(Weapon::SHIP_ALIVE);
    ship->rpc_local_addCircle(10.0f);
    return ship;
}

void WeaponsTest::arm(TestShip& ship, int32_t type, int32_t level)
{
    RoleScope scope(game.host());
    ship.rpc_local_arm(type, level);
}

std::vector<GameObject*> WeaponsTest::shots(OxaBase* list)
{
    std::vector<GameObject*> found;
    for (BasicLink* link = (list ? list : hostController().playerShots)->firstChild; link; link = link->next)
        if (!link->bDead)
            found.push_back(static_cast<GameObject*>(static_cast<OxaBase*>(link)));
    return found;
}
