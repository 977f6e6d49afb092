/*
 * Builds the networked game that the enemy tests share, and the probe enemy that records which of
 * its hooks run on which peer. Scripts run under the host's role, where objects are created,
 * constructed, given their replication calls and put in a list. The probes' hooks write to one
 * static journal, tagged with the peer current at the time, so that tests can compare the peers. A
 * new scene clears that journal.
 */
#include "EnemyScene.h"

#include "engine/media/EngineMedia.h"
#include "game/enemies/CollectibleAtom.h"
#include "harness/QuietWave.h"

#include <algorithm>

OXA_REGISTER_CLASS(ProbeEnemy, Enemy);

// The time is stored before the base tick, so an attack started in there is stamped with this
// frame's time. The navigator ticks before it is followed, so that the probe uses this frame's
// result.
void ProbeEnemy::tick(double time, double dt)
{
    if (bDeathNoted)
        note("tick after death");
    lastTime = time;
    if (firstTime < 0)
        firstTime = time;
    if (navigator)
        navigator->tick(time, dt);
    followNavigator(0);
    Enemy::tick(time, dt);
}

void ProbeEnemy::local_construct()
{
    Enemy::local_construct();
    auto* own = createRegistered<CollisionCircle>();
    own->rpc_local_construct(static_cast<GameObject*>(this), 0.0f, 0.0f, Unsent(0), RADIUS);
    own->rpc_local_setHitCircle(true);
    own->rpc_local_netPostReplicate();
    own->rpc_local_netPostInitialState();
}

std::vector<ProbeEnemy::Entry> ProbeEnemy::journal;

void ProbeEnemy::note(const char* hook)
{
    journal.push_back({THEROLE, hook});
}

// The hook text must match in full: "damage" does not count "killing damage". The counts come in
// the order of the peers passed in.
std::vector<int> ProbeEnemy::countPerPeer(const std::vector<NetRole*>& peers, const std::string& hook)
{
    std::vector<int> counts;
    for (const NetRole* peer : peers)
        counts.push_back(int(std::count(journal.begin(), journal.end(), Entry{peer, hook})));
    return counts;
}

// The base method is not called, so the note replaces Enemy's own reaction; local_onDeath, by
// contrast, runs the base first.
void ProbeEnemy::local_onDamageTaken(OxaBase*, Half, Half, Unsent, bool bKilled)
{
    note(bKilled ? "killing damage" : "damage");
}

void ProbeEnemy::local_onZeroDamageTaken(OxaBase*, Half, Half, Unsent)
{
    note("zero damage");
}

void ProbeEnemy::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    note("death");
    bDeathNoted = true;
}

void ProbeEnemy::local_vanish()
{
    note("vanish");
}

void ProbeEnemy::local_attack(Half, Half, Unsent, int32_t)
{
    note("attack");
    attackTimes.push_back(lastTime);
}

// The first wave of the second star system is a quiet one: the scene's own
// enemies are the only ones in the fight.
EnemyScene::EnemyScene(GameSetup setup) : game([&] {
    // The setup is changed inside the initializer because the game is built from it there; the
    // constructor's body would be too late.
    setup.startWave = 10;
    setup.startWaveClass = quietWaveClass();
    return setup;
}())
{
    // The journal names peers by address, and an earlier scene's peer may
    // have stood where one of this scene's stands.
    ProbeEnemy::journal.clear();
    // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(game.join());
    // The scene's shots, items and enemies are meant for the ships its
    // tests place.
    game.shipsOnlyWatch();
}

GameController& EnemyScene::controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

void EnemyScene::onHost(const std::function<void()>& script)
{
    RoleScope scope(game.host());
    script();
}

void EnemyScene::onHostInPlayField(const std::function<void()>& script)
{
    onHost([&] {
        // Put back after the script, so that later calls don't run with the play field as their
        // context.
        OxaBase* saved = OXA_MEDIA->currentContext;
        OXA_MEDIA->currentContext = hostController().blenderContext;
        script();
        OXA_MEDIA->currentContext = saved;
    });
}

void EnemyScene::construct(Enemy& enemy)
{
    enemy.rpc_local_construct();
    enemy.rpc_local_netPostReplicate();
    enemy.rpc_local_netPostInitialState();
}

ProbeEnemy* EnemyScene::spawnProbe(int32_t health, float x, float y, const std::function<void(ProbeEnemy&)>& setup,
                                   EnemyGroup* group)
{
    ProbeEnemy* enemy = nullptr;
    onHost([&] {
        enemy = createRegistered<ProbeEnemy>();
        // Runs before construction, so that construction can already use the fields it sets. The
        // health is given afterwards by its own call.
        if (setup)
            setup(*enemy);
        enemy->rpc_local_construct();
        enemy->rpc_local_setHealth(health, -1);
        enemy->rpc_local_netPostReplicate();
        enemy->rpc_local_netPostInitialState();
        // The probe goes into the group or the enemy list, not both, as a link stands in one list
        // at a time.
        if (group)
            group->rpc_local_addMember(static_cast<Enemy*>(enemy));
        else
            hostController().enemies->rpc_local_addChild(enemy);
        enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return enemy;
}

void EnemyScene::runToFight()
{
    // Gives up after 3600 frames, a minute of game time, and the assertion below then fails.
    for (int frame = 0; frame < 60 * 60 && hostController().state != GameController::STATE_WAVE_RUNNING; ++frame)
        game.step();
    ASSERT_EQ(hostController().state, GameController::STATE_WAVE_RUNNING);
    // The players' guns are weaker than the wave expects, so catch-up atoms
    // fall; the fights here do without them.
    onHost([&] {
        // Marking the atoms dead, rather than unlinking them here, keeps the walk's next links
        // valid.
        for (BasicLink* link = hostController().collectibles->firstChild; link; link = link->next)
            if (auto* atom = dynamic_cast<CollectibleAtom*>(static_cast<OxaBase*>(link)))
                atom->bDead = true;
    });
    // A network tick carries their end to every client.
    game.step(4);
}

PlayerInfo* EnemyScene::player(int index)
{
    return HeadlessGame::rootOf(game.host())->listPlayers().at(size_t(index));
}

PlayerObject* EnemyScene::spawnShip(int playerIndex, float x, float y, int32_t level)
{
    PlayerObject* ship = nullptr;
    onHost([&] {
        ship = new PlayerObject;
        ship->position = {x, y, 0};
        GameController::registerNew(ship);
        ship->rpc_local_setOwner(player(playerIndex));
        auto* circle = createRegistered<CollisionCircle>();
        circle->rpc_local_construct(static_cast<GameObject*>(ship), 0.0f, 0.0f, Unsent(0), 16.0f);
        circle->rpc_local_setHitCircle(true);
        circle->rpc_local_netPostReplicate();
        circle->rpc_local_netPostInitialState();
        ship->rpc_local_netPostReplicate();
        ship->rpc_local_netPostInitialState();
        ship->rpc_local_installWeapon(0, level);
        hostController().ships->rpc_local_addChild(ship);
        // The field belongs to the scene, so the ship must not outlive it. The visuals are updated
        // first so that the circle stands at the ship's place when it is registered for hits.
        ship->field = &field;
        ship->updateVisuals();
        ship->registerCollisionCircles(hostController().playerHitList);
    });
    return ship;
}
