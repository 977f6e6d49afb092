#include "game/core/GameController.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/FontQuad.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/Packet.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/Global.h"
#include "game/core/MyRootObject.h"
#include "game/core/ContextHUD.h"
#include "game/core/ContextStarfield.h"
#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/Wave.h"
#include "game/core/WaveSchedule.h"
#include "game/core/PlayerInput.h"
#include "game/core/GameResources.h"
#include "engine/app/ContextManager.h"
#include "engine/app/ScreenFader.h"
#include "engine/object/NetRandom.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/weapons/Weapon.h"
#include "game/effects/PlanetData.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/Wingman.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

OXA_REGISTER_CLASS_ID(GameController, 0xFF6C9F1E, Context);
OXA_REGISTER_NAMED_RPC(GameController, local_construct);
OXA_REGISTER_NAMED_RPC(GameController, local_onStateChange);
OXA_REGISTER_NAMED_RPC(GameController, local_setWave);
OXA_REGISTER_NAMED_RPC(GameController, local_setMessage);
OXA_REGISTER_NAMED_RPC(GameController, local_setPeerMessage);
OXA_REGISTER_NAMED_RPC(GameController, local_setMusic);
OXA_REGISTER_NAMED_RPC(GameController, local_fadeOutMusic);
OXA_REGISTER_NAMED_RPC(GameController, local_queueEnemy);
OXA_REGISTER_NAMED_RPC(GameController, local_setZoom);
OXA_REGISTER_NAMED_RPC(GameController, local_setViewAngle);
OXA_REGISTER_NAMED_RPC(GameController, local_createWingman);
OXA_REGISTER_NAMED_RPC(GameController, local_destroyWingman);
OXA_REGISTER_NAMED_RPC(GameController, local_shakeScreen);
OXA_REGISTER_NAMED_RPC(GameController, local_damageAllEnemies);

namespace {

// The effects hear and shake the field of the peer running now.
bool listenToCurrentField(FieldListener& into)
{
    const GameController* game = GameController::find();
    if (!game)
        return false;
    into.zoom = game->zoom;
    if (game->camera)
        into.cameraZ = game->camera->position.z;
    return true;
}

void shakeCurrentField(float strength, double seconds)
{
    if (GameController* game = GameController::current())
        game->rpc_local_shakeScreen(strength, seconds);
}

}  // namespace

namespace {

constexpr double ZOOM_OUT_FACTOR = 2.0;
// The star system at whose start a wingman joins a solo game.
constexpr int32_t WINGMAN_PLANET = 1;
constexpr double COVER_ME_SECONDS = 3.0;
constexpr int32_t KEY_F1 = 0x3B;
// Rates of the view changes, shares of the way per second.
constexpr float CHAPTER_VIEW_RATE = 0.25f;
constexpr float WAVE_VIEW_RATE = 1.0f / 3;
// Far beyond the widest view a wave takes (3).
constexpr float MAX_ZOOM = 16.0f;
// Radians: a view this close to the angle asked for, counted in whole
// circles, is already there.
constexpr float WHOLE_TURNS_SLACK = 1e-4f;
// Units per second.
constexpr float ARRIVAL_STARFIELD_SPEED = 25;
constexpr float HYPERSPACE_STARFIELD_SPEED = 3000;
constexpr float MUSIC_FADE_SECONDS = 2.0f;
// What the campaign's end pays for every life and every missile left.
constexpr int32_t BONUS_LIVES_POINTS = 25000;
constexpr int32_t BONUS_MISSILES_POINTS = 10000;
// Catch-up power-ups: the weapon power a wave expects, by star system,
// and how much more a boss fight expects.
constexpr int32_t BOSS_POWER_BONUS = 3;
// They appear this far above the field's top, across the middle four
// fifths of its width.
constexpr float CATCH_UP_HEIGHT = 50;
constexpr float CATCH_UP_SPREAD = 0.8f;
constexpr double TIP_SECONDS = 5.0;
constexpr double SHORT_TIP_SECONDS = 3.0;
constexpr double CHAT_TIP_SECONDS = 4.0;
constexpr double DOMINANT_SPECIES_SECONDS = 4.0;
// The touch firing methods, each with its description.
constexpr int32_t TOUCH_FIRING_MODES = 4;

NetRole& currentRole()
{
    return *static_cast<NetRole*>(THEROLE);
}

// The clock every peer plays the game by; 0 outside a network role.
double roleGameTime()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    return role ? role->gameTime : 0;
}

bool isLocalGame()
{
    return currentRole().gameType == NetRole::GAME_LOCAL;
}

std::u16string languageText(int32_t id)
{
    return OXA->language->getText(TextId(id));
}

float inverseLerp(float value, float from, float to)
{
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

// The screen's size in the units of the play field.
int screenWidth()
{
    return OXA_MEDIA->pOxaGraphics->virtualWidth;
}

int screenHeight()
{
    return OXA_MEDIA->pOxaGraphics->virtualHeight;
}

int messageLineOf(int32_t messenger)
{
    switch (messenger) {
        case GameController::MESSENGER_LINE1:
            return 0;
        case GameController::MESSENGER_LINE2:
            return 1;
        case GameController::MESSENGER_LINE3:
            return 2;
        case GameController::MESSENGER_TIP:
            return 3;
        default:
            return -1;
    }
}

// The name of a key this computer's player has bound, in the language shown.
std::u16string keyName(int32_t code)
{
    return OXA->language->keyNameInText(code);
}

// The chat tip names each computer's own chat key.
std::u16string chatTip()
{
    return formatString(languageText(int32_t(TextId::TIPCHAT)), keyName(playerSettings().chatKey));
}

// The input mode of this computer's player, which the tips explain.
int presentedInputMode()
{
    const OxaInput* input = OXA_MEDIA->input.get();
    return input ? input->inputMode : OxaInput::INPUT_NONE;
}

void fadeToBlack()
{
    if (presentsGame() && GLOBAL && GLOBAL->contextManager)
        GLOBAL->contextManager->screenFader->fadeTarget = 1.0f;
}

// Shares compare in integers: 10 × part ≥ 9 × whole, at least 10 of the
// whole, so that no peer rounds differently.
bool atLeastNinetyPercent(int32_t part, int32_t whole)
{
    return whole >= 10 && 10 * int64_t(part) >= 9 * int64_t(whole);
}

// What the construction made: the game reaches these parts unchecked.
bool hasConstructedParts(const GameController& c)
{
    const OxaBase* const parts[] = {c.starfieldContext, c.blenderContext, c.hud,         c.pendingEnemies,
                                    c.enemyShots,       c.collectibles,   c.lowerEffects, c.sharedPaths,
                                    c.enemies,          c.playerShots,    c.middleEffects, c.wingmen,
                                    c.freeSatellites,   c.ships,          c.upperEffects};
    return std::all_of(std::begin(parts), std::end(parts), [](const OxaBase* part) { return part != nullptr; });
}

// They live as long as the controller, which alone ends them.
bool holdConstructedParts(GameController& c)
{
    return objectParts::hold(c, {c.starfieldContext, c.blenderContext, c.hud, c.enemyShots, c.collectibles,
                                 c.lowerEffects, c.sharedPaths, c.enemies, c.playerShots, c.middleEffects,
                                 c.wingmen, c.freeSatellites, c.ships, c.upperEffects}) &&
           objectParts::holdApart(c, {c.pendingEnemies});
}

}  // namespace

ProfileData* GameController::hostProfile()
{
    return GLOBAL ? &GLOBAL->profileManager.getCurrentProfile() : nullptr;
}

// The game plays the host's frames on every peer.
GameController::GameController()
{
    bGameClock = true;
    setFieldHooks({&listenToCurrentField, &shakeCurrentField});
}

GameController::~GameController()
{
    local_destroyWingman();
    objectParts::destroy(*this, currentWave);
    objectParts::destroy(*this, pendingEnemies);
}

GameController::StoryOpener GameController::storyOpener = nullptr;

GameController* GameController::current()
{
    OXA_ASSERT(THEROLE != NULL);
    return static_cast<MyRootObject*>(THEROLE->root)->gameController;
}

const GameController* GameController::find()
{
    const auto* root = THEROLE ? dynamic_cast<const MyRootObject*>(THEROLE->root) : nullptr;
    return root ? root->gameController : nullptr;
}

void GameController::registerNew(OxaBase* object)
{
    OXA_ASSERT(THEROLE != NULL);
    OXA_ASSERT(currentRole().bAllowNewObjectRegistations);
    THEROLE->registerObject(object);
}

void GameController::local_construct()
{
    bWingmanAllowed = currentRole().gameType == NetRole::GAME_LOCAL && playerSettings().bAllowWingman;
    local_setWave(0);
    starfieldContext = new ContextStarfield;
    registerNew(starfieldContext);
    rpc_local_addChild(starfieldContext);
    blenderContext = new ContextBlender;
    registerNew(blenderContext);
    rpc_local_addChild(blenderContext);
    pendingEnemies = new OxaBase;
    registerNew(pendingEnemies);
    createLists();
    hud = new ContextHUD;
    registerNew(hud);
    rpc_local_addChild(hud);
    holdConstructedParts(*this);
    rpc_local_gotoState(STATE_START, 0);
}

// The order is the drawing order, the first at the bottom.
void GameController::createLists()
{
    for (OxaBase** list : {&lowerEffects, &collectibles, &enemyShots, &sharedPaths, &enemies, &playerShots,
                           &middleEffects, &wingmen, &freeSatellites, &ships, &upperEffects}) {
        *list = new OxaBase;
        registerNew(*list);
        blenderContext->rpc_local_addChild(*list);
    }
}

std::array<float, 4> GameController::getPlayRect() const
{
    const float w2 = float(screenWidth() / 2);
    const float h2 = float(screenHeight() / 2);
    return {-zoom * w2, zoom * h2, zoom * w2, -zoom * h2};
}

float GameController::getGroundLine() const
{
    constexpr float HALF_BAR = 12.5f;
    const float depthScale = blenderContext->camera->position.z / -float(screenWidth() / 2) / debugZoomFactor;
    return playRect[3] + HALF_BAR * (1 + depthScale);
}

float GameController::viewScale() const
{
    if (!blenderContext)
        return 1.0f;
    const float w2 = float(screenWidth() / 2);
    return blenderContext->camera->position.z / -w2 / zoom;
}

void GameController::tickContents(double time, double dt)
{
    updateRects();
    if (primaryEnemyCount == 0)
        emptyFieldTime += dt;
    else
        emptyFieldTime = 0;
    primaryEnemyCount = 0;
    secondaryEnemyCount = 0;
    if (state == STATE_WAVE_RUNNING && currentWave)
        currentWave->tick(time, dt);
    const OxaInput* input = OXA_MEDIA->input.get();
    if (!OXA_CORE->bReleaseMode && input && blenderContext) {
        if (input->wasKeyPressed(KEY_F1))
            debugZoomFactor = float(ZOOM_OUT_FACTOR);
        else if (input->wasKeyReleased(KEY_F1))
            debugZoomFactor = 1.0f;
        if (input->wasKeyPressed(KEY_F1) || input->wasKeyReleased(KEY_F1))
            placePlayFieldCamera(0);
    }
    tickHost();
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            waveStats.time += dt;
    }
    tickViewAngle(dt);
    Context::tickContents(time, dt);
    pruneHitLists();
    finishFight();
}

// The circles of the objects that died this frame leave the hit lists, so
// that the lists hold no more than the circles in play.
void GameController::pruneHitLists()
{
    for (OxaBase* list : {&enemyHitList, &playerHitList}) {
        BasicLink* link = list->firstChild;
        while (link) {
            BasicLink* next = link->next;
            if (!static_cast<ObjectRefNode*>(link)->target()) {
                list->removeChild(link);
                delete static_cast<ObjectRefNode*>(link);
            }
            link = next;
        }
    }
}

// The camera's move eases the same way over the same time.
float GameController::rectZoom() const
{
    const double elapsed = roleGameTime() - zoomStart;
    if (elapsed >= zoomDuration)
        return zoom;
    const float t = float(std::max(elapsed, 0.0) / zoomDuration);
    return zoomFrom + (zoom - zoomFrom) * interpolationFactor(CURVE_SINE_IN_OUT, t);
}

// The rectangles follow the zoom as the play-field camera moves.
void GameController::updateRects()
{
    const float w2 = float(screenWidth() / 2);
    const float h2 = float(screenHeight() / 2);
    const float s = rectZoom();
    viewRect = {-s * w2, s * h2, s * w2, -s * h2};
    playRect = {viewRect[0] + 20 * s, viewRect[1] - 15 * (s + 1), viewRect[2] - 20 * s, viewRect[3] + 25 * (s + 1)};
    playRectOuter = {playRect[0] - 5, playRect[1] + 5, playRect[2] + 5, playRect[3] - 5};
    for (size_t i = 0; i < 4; ++i)
        cullRect[i] = viewRect[i] * 1.1f;
    field.view = {viewRect[0], viewRect[1], viewRect[2], viewRect[3]};
    field.play = {playRect[0], playRect[1], playRect[2], playRect[3]};
    takeWholeField();
}

void GameController::takeWholeField()
{
    const std::array<float, 4> whole = getPlayRect();
    field.whole = {whole[0], whole[1], whole[2], whole[3]};
}

// The view starts turning slowly, speeds up and settles gently, the short
// way round, and comes to rest exactly on the angle asked for.
void GameController::tickViewAngle(double dt)
{
    if (viewAngleShare >= 1.0f)
        return;
    viewAngleShare = std::min(1.0f, viewAngleShare + viewAngleRate * float(dt));
    easeViewAngle();
}

void GameController::easeViewAngle()
{
    if (viewAngleShare >= 1.0f) {
        viewAngle = viewAngleTarget;
        return;
    }
    const float eased = interpolationFactor(CURVE_SINE_IN_OUT, viewAngleShare);
    viewAngle = viewAngleStart + (viewAngleTarget - viewAngleStart) * eased;
}

// Queued enemies join the fight with their collisions on.
void GameController::tickHost()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || !pendingEnemies)
        return;
    for (OxaBase* enemy : pendingEnemies->listChildren()) {
        pendingEnemies->rpc_local_removeChild(enemy);
        enemies->rpc_local_addChild(enemy);
        if (auto* object = dynamic_cast<GameObject*>(enemy))
            object->rpc_local_setCollisionsOff(false);
    }
    if ((state == STATE_WAVE_RUNNING || state == STATE_WAVE_CLEAR || state == STATE_SYSTEM_CLEAR) &&
        everyPlayerOutOfLives())
        rpc_local_gotoState(STATE_GAME_LOST, 0);
}

// Placeholders kept for absent players do not hold the game open.
bool GameController::everyPlayerOutOfLives() const
{
    const std::vector<PlayerInfo*> players = static_cast<MyRootObject*>(THEROLE->root)->listPlayers();
    const bool bAnyoneCounted = std::any_of(players.begin(), players.end(),
                                            [](const PlayerInfo* player) { return !player->isPlaceholder(); });
    return bAnyoneCounted && std::all_of(players.begin(), players.end(),
                                         [](const PlayerInfo* player) { return player->bOutOfLives; });
}

// Only an enemy that is in no list may wait.
bool GameController::isQueueableEnemy(GameObject* enemy) const
{
    return enemy && !enemy->parent;
}

void GameController::local_queueEnemy(GameObject* enemy)
{
    enemy->local_setCollisionsOff(true);
    pendingEnemies->addChild(enemy);
}

void GameController::finishFight()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || state != STATE_WAVE_RUNNING)
        return;
    OXA_ASSERT(currentWave != NULL);
    if (currentWave->isFinished() && !pendingEnemies->firstChild)
        rpc_local_gotoState(STATE_WAVE_CLEAR, 0);
}

// The background zooms half as much as the play field.
void GameController::placeCameras(double duration)
{
    placePlayFieldCamera(duration);
    if (starfieldContext)
        queueCameraMove(*starfieldContext, -((zoom - 1) / 2 + 1) * float(screenWidth() / 2), duration);
}

void GameController::placePlayFieldCamera(double duration)
{
    queueCameraMove(*blenderContext, -zoom * float(screenWidth() / 2) * debugZoomFactor, duration);
}

void GameController::queueCameraMove(ContextBlender& context, float depth, double duration)
{
    auto* move = new CameraMove(0, 0, depth);
    move->duration = duration;
    context.blendingCamera()->queueMove(move);
}

void GameController::shakeCameras(float strength, double seconds)
{
    for (ContextBlender* context : {static_cast<ContextBlender*>(starfieldContext), blenderContext}) {
        if (context)
            context->blendingCamera()->shake(seconds, strength);
    }
}

void GameController::local_shakeScreen(Half strength, Half seconds)
{
    shakeCameras(strength, seconds);
}

void GameController::local_damageAllEnemies(GameObject* source, int32_t damage, int32_t kind, Half x, Half y, Unsent z)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const GameObject* last = nullptr;
    for (BasicLink* link = enemyHitList.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target());
        if (!circle || !circle->bActive || !circle->bInsideField || !circle->getOwner() ||
            circle->getOwner()->bCollisionsOff)
            continue;
        if (circle->getOwner() == last)
            continue;
        last = circle->getOwner();
        circle->rpc_local_takeDamage(source, damage, kind, x, y, z);
    }
}

// A peer that joins holds the host's rectangles from its first frame: a
// ship that flies in then starts where the host's does.
void GameController::netPostReplicate()
{
    updateRects();
    if (blenderContext)
        placeCameras(0);
    if (!THEROLE->isClient())
        return;
    // A joining peer takes up the music the game is playing, and the view
    // as far as the host has turned it: the ships it places face that way
    // at once, also in the middle of a turn.
    local_setMusic(musicTrack);
    easeViewAngle();
}

void GameController::drawContents()
{
    const auto* role = dynamic_cast<const NetRole*>(THEROLE);
    if (role && role->gameType == NetRole::GAME_TWO_PLAYERS && role->bHeadless) {
        if (hud)
            hud->render();
        return;
    }
    Context::drawContents();
    if (OXA_CORE->debugLevel & DEBUG_STATISTICS)
        drawDebugView();
}

void GameController::drawDebugView()
{
    if (!blenderContext || !blenderContext->camera)
        return;
    blenderContext->camera->render();
    for (const OxaBase* list : {&enemyHitList, &playerHitList}) {
        for (const BasicLink* link = list->firstChild; link; link = link->next) {
            if (const auto* circle = static_cast<const CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target()))
                circle->drawDebug();
        }
    }
    if (THEROLE->isServer())
        drawStatistics();
    blenderContext->camera->render();
    drawRectOutline(getPlayRect().data(), 0xFF00FF00);
    drawRectOutline(viewRect.data(), 0xFFFF00FF);
    drawRectOutline(playRect.data(), 0x80FF00FF);
    drawRectOutline(playRectOuter.data(), 0x40FF00FF);
    drawRectOutline(cullRect.data(), 0x80FF00FF);
    // The strip along the bottom of the field that the ships keep clear of.
    const float scale = blenderContext->camera->position.z / -float(screenWidth() / 2) / debugZoomFactor;
    std::array<float, 4> strip = viewRect;
    strip[1] = viewRect[3] + 12.5f * (scale + 1);
    drawFilledRect(strip.data(), 0x40FF0000);
}

// The wave's, the star system's and the game's counters side by side.
void GameController::drawStatistics() const
{
    if (!GLOBAL || !GLOBAL->fontSmall || !GLOBAL->fontTiny)
        return;
    constexpr uint32_t WHITE = 0xFFFFFFFF;
    const Stats* records[] = {&waveStats, &chapterStats, &gameStats};
    const char16_t* clocks[] = {u"wave time: %.3lf", u"planet time: %.3lf", u"game time: %.3lf"};
    for (int i = 0; i < 3; ++i)
        GLOBAL->fontSmall->drawText(0, float(-20 * i), 0, WHITE, 0, formatString(clocks[i], records[i]->time));
    const std::pair<const char16_t*, int32_t Stats::*> counters[] = {
        {u"score", &Stats::score},
        {u"shotsFired", &Stats::shotsFired},
        {u"shotsImpacted", &Stats::shotsImpacted},
        {u"missilesUsed", &Stats::missilesUsed},
        {u"livesLost", &Stats::livesLost},
        {u"powerupsSpawned", &Stats::powerupsSpawned},
        {u"powerupsCollected", &Stats::powerupsCollected},
        {u"foodSpawned", &Stats::foodSpawned},
        {u"foodCollected", &Stats::foodCollected},
        {u"coinsSpawned", &Stats::coinsSpawned},
        {u"coinsCollected", &Stats::coinsCollected},
        {u"keysAvailable", &Stats::keysAvailable},
        {u"keysSpawned", &Stats::keysSpawned},
        {u"keysCollected", &Stats::keysCollected},
        {u"enemiesSpawned", &Stats::enemiesSpawned},
        {u"enemiesKilled", &Stats::enemiesKilled},
        {u"largestMultikill", &Stats::largestMultikill},
        {u"wavesFlown", &Stats::wavesFlown},
        {u"satelliteShotsFired", &Stats::satelliteShotsFired},
    };
    float y = -100;
    for (const auto& [name, counter] : counters) {
        GLOBAL->fontTiny->drawText(0, y, 0, WHITE, 0, formatString(u"%s: %d", name, waveStats.*counter));
        GLOBAL->fontTiny->drawText(-50, y, 0, WHITE, 0, formatString(u"%d", chapterStats.*counter));
        GLOBAL->fontTiny->drawText(-100, y, 0, WHITE, 0, formatString(u"%d", gameStats.*counter));
        y -= 10;
    }
}

// Every peer sets the new state before its entry actions run.
void GameController::onStateChange()
{
    rpc_local_setState(state);
    rpc_local_onStateChange();
}

bool GameController::hasItsParts() const
{
    return hasConstructedParts(*this);
}

void GameController::local_onStateChange()
{
    switch (state) {
        case STATE_START:
            rpc_local_gotoState(STATE_CHAPTER_INTRO, 0.001);
            break;
        case STATE_CHAPTER_INTRO:
            enterChapterIntro();
            break;
        case STATE_ARRIVAL:
            enterArrival();
            break;
        case STATE_CHAPTER_BANNER:
            enterChapterBanner();
            break;
        case STATE_WAVE_SETUP:
            enterWaveSetup();
            break;
        case STATE_WAVE_START:
            enterWaveStart();
            break;
        case STATE_WAVE_CLEAR:
            enterWaveClear();
            break;
        case STATE_SAVING:
            enterSaving();
            break;
        case STATE_SYSTEM_CLEAR:
            enterSystemClear();
            break;
        case STATE_HYPERSPACE:
            enterHyperspace();
            break;
        case STATE_FADE_OUT:
            fadeToBlack();
            rpc_local_gotoState(STATE_CHAPTER_INTRO, 2.0);
            break;
        case STATE_GAME_LOST:
            finalizeGame(false);
            rpc_local_fadeOutMusic(MUSIC_FADE_SECONDS);
            rpc_local_gotoState(STATE_GAME_OVER, 3.0);
            break;
        case STATE_GAME_OVER:
            enterGameOver();
            break;
        case STATE_CAMPAIGN_COMPLETE:
            playGameStream(u"soundMinorWin");
            rpc_local_setMessage(MESSENGER_LINE2, int32_t(TextId::WAVEEXCELLENT), u"", 6.0f);
            rpc_local_gotoState(STATE_ENDING, 10.0);
            break;
        case STATE_ENDING:
            openStory(ENDING_STORY);
            rpc_local_gotoState(STATE_END, 0.001);
            break;
        case STATE_GAME_OVER_FADE:
            fadeToBlack();
            rpc_local_gotoState(STATE_END, 2.0);
            break;
        case STATE_END:
            currentRole().quitReason = NetRole::QUIT_GAME_OVER;
            break;
        default:
            break;
    }
}

void GameController::enterChapterIntro()
{
    const bool bStoryPlanet = planet >= 0 && planet < LAST_STORY;
    openStory(bStoryPlanet ? planet + FIRST_STORY : 0);
    local_destroyWingman();
    playerShots->rpc_local_deleteAllChildren();
    local_setZoom(1.0f, CHAPTER_VIEW_RATE);
    local_setViewAngle(HALF_PI, CHAPTER_VIEW_RATE);
    starfieldContext->local_setStyle(PlanetData::getStarfieldStyle(planet));
    rpc_local_gotoState(STATE_ARRIVAL, 1.0);
}

// Every peer opens the story of the star system as the host does; the
// clients play it over the frozen game.
void GameController::openStory(int32_t stackId)
{
    OXA_ASSERT(storyOpener != nullptr);
    ContextOverlay* story = storyOpener(stackId);
    static_cast<MyRootObject*>(THEROLE->root)->rpc_local_setContextOverlay(story);
}

// The first star system greets the player with the tips for the controls
// in use; a ship that left the last system through hyperspace stops its
// engine.
void GameController::enterArrival()
{
    starfieldContext->local_setSpeed(ARRIVAL_STARFIELD_SPEED, false);
    if (planet == 0) {
        const int gameType = currentRole().gameType;
        if (gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET)
            rpc_local_setMessage(MESSENGER_TIP, int32_t(TextId::TIPCHAT), u"", float(CHAT_TIP_SECONDS));
        else
            showControlsTip();
    }
    if (planet >= 1 && PlanetData::enterHyperspace(planet - 1))
        playGameSound(u"hyperspaceEngineStop");
    rpc_local_gotoState(STATE_CHAPTER_BANNER, 3.0);
}

void GameController::showControlsTip()
{
    const GameConfigurationFields& settings = playerSettings();
    const int mode = presentedInputMode();
    if (mode == OxaInput::INPUT_TOUCH) {
        showTip(int32_t(TextId::ENUMFIRINGMETHOD0DESC) + std::clamp(settings.touchFiringMode, 0, TOUCH_FIRING_MODES - 1),
                u"", TIP_SECONDS);
    } else if (mode == OxaInput::INPUT_MOUSE) {
        const auto key = [&settings](int action) { return keyName(settings.keyBindings[size_t(action)][0]); };
        showTip(0,
                formatString(languageText(int32_t(TextId::TIPFLYAROUND)), key(GameConfigurationFields::MOVE_UP),
                             key(GameConfigurationFields::MOVE_DOWN), key(GameConfigurationFields::MOVE_LEFT),
                             key(GameConfigurationFields::MOVE_RIGHT)),
                SHORT_TIP_SECONDS);
    }
}

void GameController::showSatelliteFireTip(int32_t formatTextId, double seconds)
{
    if (presentedInputMode() != OxaInput::INPUT_MOUSE)
        return;
    const GameConfigurationFields& settings = playerSettings();
    const int32_t button = std::clamp(settings.mouseButtons[GameConfigurationFields::MOUSE_SATELLITE_FIRE], 0, 2);
    showTip(0,
            formatString(languageText(formatTextId), languageText(int32_t(TextId::ENUMCONTROLSMOUSEBUTTON0) + button),
                         keyName(settings.keyBindings[GameConfigurationFields::SATELLITE_FIRE][0])),
            seconds);
}

void GameController::showTip(int32_t textId, const std::u16string& text, double seconds)
{
    if (isLocalGame() && playerSettings().bInGameHelp)
        rpc_local_setMessage(MESSENGER_TIP, textId, text, float(seconds));
}

void GameController::enterChapterBanner()
{
    rpc_local_setMessage(MESSENGER_LINE1, 0, formatString(languageText(int32_t(TextId::CHAPTERX)), planet + 1), 3.0f);
    rpc_local_setMessage(MESSENGER_LINE2, int32_t(TextId::PLANETNAME0) + planet, u"", 3.0f);
    rpc_local_setMusic(PlanetData::getPlanetMusic(planet));
    if (planet == 0 && !bResumed && presentedInputMode() == OxaInput::INPUT_MOUSE) {
        const GameConfigurationFields& settings = playerSettings();
        const int32_t button = std::clamp(settings.mouseButtons[GameConfigurationFields::MOUSE_PRIMARY_FIRE], 0, 2);
        showTip(0,
                formatString(languageText(int32_t(TextId::TIPFIRE)),
                             languageText(int32_t(TextId::ENUMCONTROLSMOUSEBUTTON0) + button),
                             keyName(settings.keyBindings[GameConfigurationFields::PRIMARY_FIRE][0])),
                SHORT_TIP_SECONDS);
    }
    if (planet == WINGMAN_PLANET) {
        if (bWingmanAllowed)
            showSpeech(int32_t(TextId::BUBBLECOVERME), u"", COVER_ME_SECONDS);
        local_createWingman();
    }
    rpc_local_gotoState(STATE_WAVE_SETUP, 4.0);
}

void GameController::enterWaveSetup()
{
    if (THEROLE->isClient())
        bRestartRecording = true;
    objectParts::destroy(*this, currentWave);
    currentWave = createWaveObject();
    // The controller ticks the wave itself and alone ends it.
    objectParts::holdApart(*this, {currentWave});
    currentWave->send_local_preCreateWave();
    local_setViewAngle(currentWave->viewAngle, WAVE_VIEW_RATE);
    local_setZoom(currentWave->zoom, WAVE_VIEW_RATE);
    starfieldContext->local_setSpeed(currentWave->starfieldSpeed, false);
    if (currentWave->music != 0)
        rpc_local_setMusic(currentWave->music);
    handOutCatchUpPowerUps();
    rpc_local_gotoState(STATE_WAVE_START, 3.0);
}

int32_t GameController::expectedPower(int32_t planet, bool bBossWave)
{
    return (planet + 1) / 2 + (bBossWave ? BOSS_POWER_BONUS : 0);
}

// A player whose gun is weaker than the wave expects finds one atom for
// each missing level falling in, only for that player.
void GameController::handOutCatchUpPowerUps()
{
    const int32_t expected = expectedPower(planet, currentWave->bBossWave);
    const std::array<float, 4> rect = getPlayRect();
    const float left = CATCH_UP_SPREAD * rect[0];
    const float right = CATCH_UP_SPREAD * rect[2];
    for (PlayerInfo* player : static_cast<MyRootObject*>(THEROLE->root)->listPlayers()) {
        const PlayerObject* ship = player->getShip();
        const Weapon* weapon = ship ? ship->getWeapon() : nullptr;
        if (!weapon || weapon->getPowerLevel() >= expected)
            continue;
        for (int32_t level = weapon->getPowerLevel(); level < expected; ++level) {
            auto* atom = new CollectibleAtom;
            registerNew(atom);
            const float x = left + THEROLE->netRandom.getF(right - left);
            atom->rpc_local_spawn(x, rect[1] + CATCH_UP_HEIGHT, Unsent(0), player);
            atom->rpc_local_netPostReplicate();
            atom->rpc_local_netPostInitialState();
            collectibles->rpc_local_addChild(atom);
        }
        player->rpc_local_giveBonus(PlayerInfo::BONUS_CHARITY, 0);
    }
}

Wave* GameController::createWaveObject()
{
    const WaveSchedule::Slot* slot = WaveSchedule::slotOf(waveIndex);
    if (!slot)
        OXA_FATAL(u"Unknown wave.");
    Wave* wave = WaveSchedule::newWave(*slot);
    registerNew(wave);
    wave->rpc_local_setVariant(slot->variant);
    wave->rpc_local_netPostReplicate();
    wave->rpc_local_netPostInitialState();
    return wave;
}

void GameController::enterWaveStart()
{
    emptyFieldTime = 0;
    currentWave->send_local_createWave();
    rpc_local_gotoState(STATE_WAVE_RUNNING, 0.1);
}

void GameController::enterWaveClear()
{
    currentWave->send_local_clearWave();
    if (currentWave->bCleanSweepEligible && !currentWave->bCleanSweepSpoiled &&
        waveStats.enemiesSpawned == waveStats.enemiesKilled) {
        for (PlayerInfo* player : static_cast<MyRootObject*>(THEROLE->root)->listPlayers())
            player->rpc_local_giveBonus(PlayerInfo::BONUS_CLEAN_SWEEP, waveStats.enemiesKilled);
    }
    local_setWave(waveIndex + 1);
    gameProgress = inverseLerp(float(waveIndex), 0, float(CAMPAIGN_COMPLETE - 1));
    planetProgress = inverseLerp(float(planet), 0, float(NUMPLANETS - 1));
    consoleLine(u"GameController::local_onStateChange", formatString(u"Wave is now %d", waveIndex));
    ++waveStats.wavesFlown;
    if (planet == NUMPLANETS)
        payOutCampaign();
    if (planet == NUMPLANETS || waveInPlanet == 0 || waveInPlanet == BOSS_WAVE) {
        rpc_local_fadeOutMusic(MUSIC_FADE_SECONDS);
        rpc_local_gotoState(waveInPlanet == 0 && planet != NUMPLANETS ? STATE_SYSTEM_CLEAR : STATE_SAVING, 3.0);
    } else {
        rpc_local_gotoState(STATE_SAVING, 1.5);
    }
}

// The campaign's end pays every player for the lives and missiles left.
void GameController::payOutCampaign()
{
    for (PlayerInfo* player : static_cast<MyRootObject*>(THEROLE->root)->listPlayers()) {
        player->rpc_local_addScore(player->lives * BONUS_LIVES_POINTS);
        player->rpc_local_addScore(player->missiles * BONUS_MISSILES_POINTS);
    }
}

void GameController::enterSaving()
{
    const bool bNewSystem = waveInPlanet == 0;
    const bool bComplete = planet == NUMPLANETS;
    chapterStats.add(waveStats);
    gameStats.add(waveStats);
    recordWave();
    server_awardCareerMedals(bNewSystem);
    waveStats.reset();
    if (bNewSystem)
        chapterStats.reset();
    if (bComplete) {
        finalizeGame(true);
    } else if (THEROLE->isServer() && isLocalGame()) {
        consoleLine(u"GameController::local_onStateChange", formatString(u"Saving progress: WAVE (%d)", waveIndex));
        saveGame(SAVEGAME_WAVE);
        if (bNewSystem) {
            consoleLine(u"GameController::local_onStateChange", formatString(u"Saving progress: PLANET (%d)", planet));
            saveGame(SAVEGAME_PLANET);
        }
    }
    if (THEROLE->isServer() && GLOBAL)
        GLOBAL->saveUserData();
    rpc_local_gotoState(bComplete ? STATE_CAMPAIGN_COMPLETE : bNewSystem ? STATE_HYPERSPACE : STATE_WAVE_SETUP, 1.0);
}

void GameController::saveGame(SavegameKind kind)
{
    const bool bPartial = kind == SAVEGAME_PLANET;
    SavegamePacket packet;
    serializeGameState(bPartial, packet);
    const std::vector<PlayerInfo*> players = static_cast<MyRootObject*>(THEROLE->root)->listPlayers();
    if (!players.empty())
        players.front()->serializeGameState(bPartial, packet);
    if (ProfileData* profile = hostProfile())
        profile->saveSavegamePacket(kind, packet, GLOBAL->profileManager.keys.savegameSalt);
}

// The host of a solo game keeps the wave's statistics in the profile, by
// difficulty and by the index the game has reached.
void GameController::recordWave()
{
    ProfileData* profile = hostProfile();
    if (!profile || !THEROLE->isServer() || !isLocalGame())
        return;
    profile->waveStats[size_t(std::clamp(difficulty, 0, MAX_DIFFICULTY))][size_t(waveIndex)].add(waveStats);
}

void GameController::server_awardCareerMedals(bool bPlanetDone)
{
    ServerOnlyGuard guard;
    ProfileData* profile = hostProfile();
    if (guard.bSkip || !profile || !isLocalGame())
        return;
    const uint32_t medals = careerMedals(waveStats, chapterStats, bPlanetDone);
    int32_t count = 0;
    for (int i = 0; i < MEDAL_COUNT; ++i) {
        if (medals & 1u << i) {
            ++profile->medals[size_t(i)];
            ++count;
        }
    }
    PlayerInfo* solo = static_cast<MyRootObject*>(THEROLE->root)->findRuvaPlayerInfo();
    if (count > 0 && solo)
        solo->rpc_local_giveBonus(PlayerInfo::BONUS_CAREER_MEDALS, count);
}

void GameController::enterSystemClear()
{
    const int32_t prev = std::max(planet - 1, 0);
    playGameStream(u"soundMinorWin");
    if (prev == 0)
        showSpeech(int32_t(TextId::BUBBLEDOMINANTSPECIES), u"", DOMINANT_SPECIES_SECONDS);
    rpc_local_setMessage(MESSENGER_LINE2, int32_t(TextId::WAVESYSTEMCLEAR), u"", 3.0f);
    if (PlanetData::enterHyperspace(prev))
        rpc_local_setMessage(MESSENGER_LINE3, int32_t(TextId::WAVESYSTEMCLEARB), u"", 3.0f);
    rpc_local_gotoState(STATE_SAVING, 3.0);
}

void GameController::enterHyperspace()
{
    const int32_t prev = std::max(planet - 1, 0);
    const std::u16string tip = PlanetData::getTipText(prev);
    if (!tip.empty())
        showTip(0, tip, TIP_SECONDS);
    if (PlanetData::enterHyperspace(prev)) {
        local_setZoom(1.0f, CHAPTER_VIEW_RATE);
        local_setViewAngle(HALF_PI, CHAPTER_VIEW_RATE);
        starfieldContext->local_setSpeed(HYPERSPACE_STARFIELD_SPEED, true);
        playGameSound(u"hyperspaceEngine");
        rpc_local_gotoState(STATE_FADE_OUT, 7.0);
    } else {
        local_setViewAngle(HALF_PI, CHAPTER_VIEW_RATE);
        rpc_local_gotoState(STATE_FADE_OUT, 5.0);
    }
}

void GameController::enterGameOver()
{
    rpc_local_setMessage(MESSENGER_LINE2, int32_t(TextId::GAMEOVER), u"", 7.0f);
    playGameStream(u"soundGameOver");
    const std::u16string tip = PlanetData::getGameOverTipText(planet, waveInPlanet);
    if (!tip.empty())
        showTip(0, tip, TIP_SECONDS);
    rpc_local_gotoState(STATE_GAME_OVER_FADE, 10.0);
}

void GameController::finalizeGame(bool bWon)
{
    consoleLine(u"GameController::finalizeGame", u"Finalizing game.");
    if (!THEROLE->isServer() || !isLocalGame())
        return;
    ++waveStats.missionsFlown;
    waveStats.missionsCompleted += bWon ? 1 : 0;
    chapterStats.add(waveStats);
    gameStats.add(waveStats);
    if (ProfileData* profile = hostProfile())
        profile->careerStats.add(gameStats);
    recordWave();
    enterHighScore();
    // A lost game can still go on from the start of its last star system.
    if (ProfileData* profile = hostProfile()) {
        profile->savegamePresent[SAVEGAME_WAVE] = false;
        if (bWon)
            profile->savegamePresent[SAVEGAME_PLANET] = false;
    }
}

// The high-score screen marks the row the game entered, if it made the table.
void GameController::enterHighScore()
{
    const auto* root = static_cast<MyRootObject*>(THEROLE->root);
    ProfileData* profile = hostProfile();
    if (!profile || root->countPlayers() != 1)
        return;
    const int32_t score = root->findRuvaPlayerInfo()->score;
    GLOBAL->lastHighScoreRow = GLOBAL->configuration.insertHighScore(score, waveIndex + 1, difficulty, true,
                                                                    profile->keyWord, profile->name.retrieve());
}

void GameController::consoleLine(const char16_t* function, const std::u16string& text) const
{
    currentRole().consoleLine(function, text);
}

uint32_t GameController::careerMedals(const Stats& wave, const Stats& chapter, bool bPlanetDone)
{
    const bool won[MEDAL_COUNT] = {
        wave.largestMultikill >= 30,
        atLeastNinetyPercent(wave.coinsCollected, wave.coinsSpawned),
        atLeastNinetyPercent(wave.shotsImpacted, wave.shotsFired),
        atLeastNinetyPercent(wave.foodCollected, wave.foodSpawned),
        bPlanetDone && atLeastNinetyPercent(chapter.enemiesKilled, chapter.enemiesSpawned),
        bPlanetDone && chapter.livesLost == 0,
        bPlanetDone && chapter.missilesUsed == 0,
        bPlanetDone && chapter.satelliteShotsFired == 0,
        bPlanetDone && chapter.powerupsSpawned > 0 && chapter.powerupsCollected == 0,
    };
    uint32_t medals = 0;
    for (int i = 0; i < MEDAL_COUNT; ++i)
        medals |= won[i] ? 1u << i : 0;
    return medals;
}

bool GameController::server_rollKeyGlow()
{
    // The spread of the next window's start, by difficulty.
    constexpr double WINDOW_SPREAD[MAX_DIFFICULTY + 1] = {60, 30, 15};
    constexpr double WINDOW_GAP = 30;
    if (nextKeyGlowTime > time)
        return false;
    const bool bFirst = nextKeyGlowTime == 0;
    if (oxaRandom() % 100 != 0)
        return false;
    const double u = oxaRandom() / 65536.0;
    nextKeyGlowTime = time + WINDOW_GAP + WINDOW_SPREAD[std::clamp(difficulty, 0, MAX_DIFFICULTY)] * u;
    return !bFirst;
}

bool GameController::showsWaveProgress() const
{
    return state == STATE_WAVE_RUNNING && waveStats.totalEnemyHealth > 0 &&
           ((currentWave && currentWave->bBossWave) || unlockables[UNLOCKABLE_PROGRESS_INDICATOR]);
}

void GameController::local_setWave(int32_t index)
{
    waveIndex = std::clamp(index, 0, CAMPAIGN_COMPLETE);
    planet = waveIndex / WAVES_PER_PLANET;
    waveInPlanet = waveIndex % WAVES_PER_PLANET;
    OXA_ASSERT(planet <= NUMPLANETS);
}

// A line or text that is not in the tables never reaches the display.
bool GameController::isValidMessage(int32_t messenger, int32_t textId, const std::u16string& text, float) const
{
    return messageLineOf(messenger) >= 0 && textId >= 0 && textId < TEXT_ID_COUNT && int(text.size()) <= MAX_MESSAGE;
}

void GameController::local_setMessage(int32_t messenger, int32_t textId, UnitText<MAX_MESSAGE> text, Half seconds)
{
    if (!isValidMessage(messenger, textId, text, seconds)) {
        oxaLog(u"GameController::local_setMessage", u"Refused message %d, text %d.", messenger, textId);
        return;
    }
    const size_t index = size_t(messageLineOf(messenger));
    MessageLine& line = messageLines[index];
    if (textId == int32_t(TextId::TIPCHAT))
        line.text = chatTip();
    else
        line.text = textId > 0 ? languageText(textId) : std::move(text);
    line.seconds = seconds;
    // Every line is the game's own text, also those the host builds from
    // several texts with their colour codes; players' names and chat reach
    // the players as system messages instead, drawn plain.
    if (hud)
        hud->setMessage(index, line.text, seconds);
}

void GameController::local_setPeerMessage(uint32_t peerUid, int32_t messenger, int32_t textId, UnitText<MAX_MESSAGE> text,
                                          Half seconds)
{
    if (uint32_t(currentRole().hostUID) == peerUid)
        local_setMessage(messenger, textId, std::move(text), seconds);
}

bool GameController::isValidMusic(int32_t track) const
{
    return track >= 0 && track < PlanetData::MUSIC_COUNT;
}

bool GameController::isValidZoom(float newZoom, float rate) const
{
    return newZoom > 0 && newZoom <= MAX_ZOOM && rate > 0 && std::isfinite(rate);
}

void GameController::local_setMusic(int32_t track)
{
    musicTrack = track;
    OxaAudio* audio = engineAudio();
    if (!presentsGame() || !GLOBAL->configuration.bInGameMusic || !audio)
        return;
    SoundStream* music = PlanetData::musicEnum2SoundStream(track);
    if (music == audio->currentMusic)
        return;
    audio->setMusic(music);
    // The menu's music faded out on its stream; a track played again after
    // a fade starts at full volume.
    if (music)
        music->setVolume(1);
}

void GameController::local_fadeOutMusic(Half seconds)
{
    musicTrack = 0;
    OxaAudio* audio = engineAudio();
    if (!presentsGame() || !audio || !audio->currentMusic)
        return;
    audio->currentMusic->setVolume(0, seconds);
    audio->currentMusic = nullptr;
}

void GameController::local_setZoom(RawFloat newZoom, Half rate)
{
    zoomFrom = rectZoom();
    zoomStart = roleGameTime();
    zoomDuration = 1.0 / rate;
    zoom = newZoom;
    // What is drawn across the field from now on spans the new zoom's field.
    takeWholeField();
    if (blenderContext)
        placeCameras(1.0 / rate);
}

// The turn starts from the present view counted in the turn of the angle
// asked for: a view that has spun whole circles carries no trace of them,
// so a peer that joins later, which takes up the angle asked for, holds the
// same angle as those that watched the circles. A turn by whole circles is
// no turn.
void GameController::local_setViewAngle(RawFloat angle, Half rate)
{
    const float way = std::remainder(angle - viewAngle, 2 * std::numbers::pi_v<float>);
    viewAngleStart = angle - way;
    viewAngleTarget = angle;
    viewAngleRate = rate;
    viewAngleShare = std::fabs(way) < WHOLE_TURNS_SLACK ? 1.0f : 0.0f;
    viewAngle = viewAngleShare >= 1.0f ? float(angle) : viewAngleStart;
    if (starfieldContext)
        starfieldContext->local_setAngle(angle);
}

// The time in the state is each peer's own: a state change reaches the
// clients up to a network tick after the host, and a client that joins
// starts it afresh. The view's turn goes with its progress, which a ship's
// heading follows.
void GameController::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doInt(state);
    packet.doInt(stateGoto);
    packet.doObject(starfieldContext);
    packet.doObject(blenderContext);
    packet.doObject(hud);
    packet.doPointer2(pendingEnemies);
    for (OxaBase** list : {&enemyShots, &collectibles, &lowerEffects, &sharedPaths, &enemies, &playerShots,
                           &middleEffects, &wingmen, &freeSatellites, &ships, &upperEffects})
        packet.doPointer2(*list);
    Wingman* flying = getWingman();
    packet.doObject(flying);
    packet.doObject(currentWave);
    packet.doFloat(zoom);
    packet.doFloat(zoomFrom);
    packet.doDouble(zoomStart);
    packet.doDouble(zoomDuration);
    packet.doFloat(viewAngleStart);
    packet.doFloat(viewAngleTarget);
    packet.doFloat(viewAngleRate);
    packet.doFloat(viewAngleShare);
    for (bool& unlockable : unlockables)
        packet.doBool(unlockable);
    packet.doBool(bWingmanAllowed);
    packet.doBool(bResumed);
    serializePosition(packet);
    packet.doInt(musicTrack);
    packet.doInt(markedCount);
    packet.doInt(waveStats.totalEnemyHealth);
    packet.doInt(waveStats.damageDealt);
    codeSweepCounts(packet);
    if (!packet.bWriting)
        wingman.set(flying);
    if (!packet.bWriting && !(isConsistentPosition() && isValidMusic(musicTrack) && std::isfinite(zoomFrom) &&
                              std::isfinite(viewAngleStart) && viewAngleShare >= 0 && viewAngleShare <= 1 &&
                              std::isfinite(zoomStart) && std::isfinite(zoomDuration) && hasConstructedParts(*this) &&
                              holdConstructedParts(*this) && objectParts::holdApart(*this, {currentWave})))
        packet.fail();
}

// Every peer counts the wave's enemies as they come and go, and decides on
// the clean sweep's bonus by them at the wave's end: a peer that joins later
// takes the counts from its first full state. Play copies leave them out,
// as older recordings do.
void GameController::codeSweepCounts(Packet& packet)
{
    if (!packet.bWholeValues)
        return;
    packet.doInt(waveStats.enemiesSpawned);
    packet.doInt(waveStats.enemiesKilled);
    if (!packet.bWriting && !(waveStats.enemiesSpawned >= 0 && waveStats.enemiesKilled >= 0)) {
        waveStats.enemiesSpawned = waveStats.enemiesKilled = 0;
        packet.fail();
    }
}

void GameController::serializePosition(Packet& packet)
{
    packet.doInt(waveIndex);
    packet.doInt(planet);
    packet.doInt(waveInPlanet);
    packet.doInt(difficulty);
    packet.doFloat(gameProgress);
    packet.doFloat(planetProgress);
}

bool GameController::isConsistentPosition() const
{
    return waveIndex >= 0 && waveIndex <= CAMPAIGN_COMPLETE && waveIndex == planet * WAVES_PER_PLANET + waveInPlanet &&
           difficulty >= 0 && difficulty <= MAX_DIFFICULTY;
}

// The progress figures are fractions of the campaign and of the star
// systems.
bool GameController::isKnownProgress() const
{
    return gameProgress >= 0 && gameProgress <= 1 && planetProgress >= 0 && planetProgress <= 1;
}

void GameController::serializeGameState(bool partial, Packet& packet)
{
    serializePosition(packet);
    packet.doInt(markedCount);
    if (partial)
        return;
    chapterStats.serialize(packet);
    gameStats.serialize(packet);
}

bool GameController::resumeFrom(Packet& savegame, SavegameKind kind)
{
    const auto kept =
        std::tuple(waveIndex, planet, waveInPlanet, difficulty, gameProgress, planetProgress, chapterStats, gameStats);
    serializeGameState(kind == SAVEGAME_PLANET, savegame);
    markedCount = 0;
    const bool bValid =
        !savegame.isFailed() && isConsistentPosition() && waveIndex < CAMPAIGN_COMPLETE && isKnownProgress();
    if (!bValid) {
        oxaLog(u"GameController::resumeFrom", u"Refused a savegame at wave %d.", waveIndex);
        std::tie(waveIndex, planet, waveInPlanet, difficulty, gameProgress, planetProgress, chapterStats, gameStats) =
            kept;
        return false;
    }
    rpc_local_setWave(waveIndex);
    // The story that would have coloured the background is skipped.
    starfieldContext->rpc_local_setStyle(PlanetData::getStarfieldStyle(planet));
    bResumed = true;
    rpc_local_setState(STATE_RESUMING);
    rpc_local_gotoState(STATE_CHAPTER_BANNER, 3.0);
    return true;
}

void GameController::showSpeech(int32_t textId, const std::u16string& text, double seconds)
{
    // Two players at one keyboard play a game of their own type, not a
    // local one: only a solo game has a single player to speak.
    if (!isLocalGame())
        return;
    const auto* root = static_cast<MyRootObject*>(THEROLE->root);
    if (PlayerObject* ship = root->findRuvaPlayerInfo()->getShip())
        ship->rpc_local_showSpeech(textId, text, float(seconds));
}

void GameController::local_createWingman()
{
    if (getWingman() || !bWingmanAllowed)
        return;
    PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo();
    if (!player)
        return;
    auto* made = new Wingman;
    registerNew(made);
    made->rpc_local_construct(player);
    made->rpc_local_netPostReplicate();
    made->rpc_local_netPostInitialState();
    wingmen->rpc_local_addChild(made);
    wingman.set(made);
}

void GameController::local_destroyWingman()
{
    Wingman* leaving = getWingman();
    if (!leaving)
        return;
    wingman.set(nullptr);
    leaving->destroy();
}

Wingman* GameController::getWingman() const
{
    return static_cast<Wingman*>(wingman.target);
}
