#pragma once

#include "engine/app/ContextBlender.h"
#include "engine/base/Angles.h"
#include "engine/object/OxaBaseRef.h"
#include "game/records/ProfileData.h"
#include "game/records/Stats.h"
#include "game/core/CollisionCircle.h"

#include <array>
#include <cstdint>
#include <string>

class ContextHUD;
class ContextOverlay;
class ContextStarfield;
class GameObject;
class Wave;
class Wingman;

// The screen of a running game and the owner of everything that flies in
// it: the campaign position, the current wave, the object lists, the field
// rectangles, the view, the statistics of the wave, the star system and the
// game, and the game's flow from the first chapter to its end. The host
// creates one per game; every peer runs its construction and its state
// changes, the host alone decides when a wave is over.
class GameController : public Context {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t NUMPLANETS = 12;
    static constexpr int32_t WAVES_PER_PLANET = 10;
    // Wave indexes run from 0 to this; this one means the campaign is done.
    static constexpr int32_t CAMPAIGN_COMPLETE = 120;
    static constexpr int32_t BOSS_WAVE = 9;
    static constexpr int UNLOCKABLE_COUNT = 20;
    static constexpr int MEDAL_COUNT = 9;
    static constexpr int32_t MAX_DIFFICULTY = 2;
    static constexpr int UNLOCKABLE_POINTS_INDICATOR = 2;
    static constexpr int UNLOCKABLE_PROGRESS_INDICATOR = 3;
    static constexpr int UNLOCKABLE_DESTRUCTION_METER = 16;
    // The green, orange and blue engines, in this order.
    static constexpr int UNLOCKABLE_GREEN_ENGINE = 17;
    static constexpr int MAX_MESSAGE = 256;
    // The engine's debug level bit that shows the statistics view.
    static constexpr int DEBUG_STATISTICS = 0x100;
    // The message lines of the head-up display; 9 is the tip line.
    enum Messenger : int32_t {
        MESSENGER_LINE1 = 1,
        MESSENGER_LINE2 = 2,
        MESSENGER_LINE3 = 3,
        MESSENGER_TIP = 9,
    };
    enum State : int32_t {
        STATE_RESUMING = 0,
        STATE_START = 1,
        STATE_CHAPTER_INTRO = 2,
        STATE_ARRIVAL = 3,
        STATE_CHAPTER_BANNER = 4,
        STATE_WAVE_SETUP = 5,
        STATE_WAVE_START = 6,
        STATE_WAVE_RUNNING = 7,
        STATE_WAVE_CLEAR = 8,
        STATE_SAVING = 9,
        STATE_SYSTEM_CLEAR = 10,
        STATE_HYPERSPACE = 11,
        STATE_FADE_OUT = 12,
        STATE_GAME_LOST = 13,
        STATE_GAME_OVER = 14,
        STATE_CAMPAIGN_COMPLETE = 15,
        STATE_ENDING = 16,
        STATE_GAME_OVER_FADE = 17,
        STATE_END = 18,
    };
    // The host's savegames of a solo game, kept by the player's profile.
    enum SavegameKind {
        SAVEGAME_WAVE = ProfileData::SAVEGAME_WAVE,
        SAVEGAME_PLANET = ProfileData::SAVEGAME_PLANET
    };

    GameController();
    ~GameController() override;

    // The controller of the current role's game.
    static GameController* current();
    // The current role's controller, or null when the role plays no game.
    static const GameController* find();
    // Registers a new object of the game with the current role.
    static void registerNew(OxaBase* object);

    // The story's stacks of scenes: one per star system, then the ending's,
    // which holds no scene.
    static constexpr int32_t FIRST_STORY = 1;
    static constexpr int32_t LAST_STORY = 12;
    static constexpr int32_t ENDING_STORY = 13;
    // Makes the story overlay of a stack, registered and ready to show over
    // the game. The story scenes set it, as the world names none of them.
    using StoryOpener = ContextOverlay* (*)(int32_t stackId);
    static StoryOpener storyOpener;
    // The profile of the person at the host, or null when the program has
    // no application (a game that a test runs on its own).
    static ProfileData* hostProfile();

    void onStateChange() override;
    void tickContents(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    // The game's layers; the second player's role on a shared computer
    // draws its head-up display alone. With the statistics debug bit the
    // circles, the field rectangles and, on the host, the statistics.
    void drawContents() override;

    // The controller's part of a savegame; a partial one (the start of a
    // star system) leaves out the statistics.
    virtual void serializeGameState(bool partial, Packet& packet);
    virtual void local_construct();
    // The entry actions of the state just entered.
    virtual void local_onStateChange();

    // Host: a game read from a savegame starts with the chapter banner of
    // its star system. False, with the controller as it was, when the
    // record is refused.
    bool resumeFrom(Packet& savegame, SavegameKind kind);

    // The field the ships may use at the target zoom: left, top, right,
    // bottom.
    std::array<float, 4> getPlayRect() const;
    // Screen units into play-field units: the play-field camera's depth over
    // the depth of the target zoom.
    float viewScale() const;
    // The y of the ground line the eggs break on: 25 units above the play
    // field's bottom at the normal view, scaled with the camera's depth.
    float getGroundLine() const;
    // The wave of the current index, registered and given its variant on
    // every peer; only inside a body that every peer runs.
    Wave* createWaveObject();

    // The profile medals that the statistics earn, bit n for medal n; the
    // star-system medals only when the system is done.
    static uint32_t careerMedals(const Stats& wave, const Stats& chapter, bool bPlanetDone);

    // Host, from the enemies: whether a key starts to glow now. About one
    // call in a hundred wins once the next window is open; the first win of
    // a game only opens the first window.
    bool server_rollKeyGlow();
    // The head-up display shows the fight's damage progress.
    bool showsWaveProgress() const;
    // The solo player's ship says the text of the id (or the text) in its
    // bubble; network games show no speech.
    void showSpeech(int32_t textId, const std::u16string& text, double seconds);
    // A tip on the tip line of a solo game whose player wants tips.
    void showTip(int32_t textId, const std::u16string& text, double seconds);
    // With mouse input, a tip of the text (by id) filled with the mouse
    // button and then the primary key that fire the satellites.
    void showSatelliteFireTip(int32_t formatTextId, double seconds);
    // The weapon power a wave expects of every player; weaker players get
    // what they lack as power-ups when the wave is set up.
    static int32_t expectedPower(int32_t planet, bool bBossWave);
    // Host of a solo game: counts the medals that the wave (and, at the end
    // of a star system, the system) earned into the profile.
    void server_awardCareerMedals(bool bPlanetDone);

    void local_setWave(int32_t index);
    void local_setMessage(int32_t messenger, int32_t textId, UnitText<MAX_MESSAGE> text, Half seconds);
    // The message shows only on the peer whose host id is the given one.
    void local_setPeerMessage(uint32_t peerUid, int32_t messenger, int32_t textId, UnitText<MAX_MESSAGE> text,
                              Half seconds);
    void local_setMusic(int32_t track);
    void local_fadeOutMusic(Half seconds);
    void local_setZoom(RawFloat newZoom, Half rate);
    void local_setViewAngle(RawFloat angle, Half rate);
    // Shakes the background and the play field on this peer.
    void shakeCameras(float strength, double seconds);
    // The same on every client; the host shows nothing.
    void local_shakeScreen(Half strength, Half seconds);
    // A companion ship for a player drawn from the shared generator, when a
    // wingman is allowed and none flies yet.
    void local_createWingman();
    void local_destroyWingman();
    Wingman* getWingman() const;
    // The enemy joins the enemy list at the host's next tick, its
    // collisions off until then.
    void local_queueEnemy(GameObject* enemy);
    // Host: one hit of the damage for each enemy whose circles count, once
    // per run of its circles in the hit list. The last argument does not
    // travel.
    void local_damageAllEnemies(GameObject* source, int32_t damage, int32_t kind, Half x, Half y, Unsent);
    bool isQueueableEnemy(GameObject* enemy) const;
    // A track of the music table; 0 plays none.
    bool isValidMusic(int32_t track) const;
    // A view the waves could ask for, reached at a finite pace: a host's
    // zoom of 1e30 would leave the field's rectangles without measure.
    bool isValidZoom(float newZoom, float rate) const;

    bool isValidMessage(int32_t messenger, int32_t textId, const std::u16string& text, float) const;
    bool isValidPeerMessage(uint32_t, int32_t messenger, int32_t textId, const std::u16string& text,
                            float seconds) const
    {
        return isValidMessage(messenger, textId, text, seconds);
    }
    OXA_RPC(GameController, local_construct, RPC::EVERY_PEER)
    // A state's entry actions reach the parts that the construction makes:
    // a controller without them (one a peer never got filled) refuses them.
    bool hasItsParts() const;
    OXA_RPC(GameController, local_onStateChange, RPC::EVERY_PEER, &GameController::hasItsParts)
    OXA_RPC(GameController, local_setWave, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_setMessage, RPC::CLIENTS_ONLY, &GameController::isValidMessage)
    OXA_RPC(GameController, local_setPeerMessage, RPC::CLIENTS_ONLY, &GameController::isValidPeerMessage)
    OXA_RPC(GameController, local_setMusic, RPC::EVERY_PEER, &GameController::isValidMusic)
    OXA_RPC(GameController, local_fadeOutMusic, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_queueEnemy, RPC::EVERY_PEER, &GameController::isQueueableEnemy)
    OXA_RPC(GameController, local_setZoom, RPC::EVERY_PEER, &GameController::isValidZoom)
    OXA_RPC(GameController, local_setViewAngle, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_createWingman, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_destroyWingman, RPC::EVERY_PEER)
    OXA_RPC(GameController, local_shakeScreen, RPC::CLIENTS_ONLY)
    OXA_RPC(GameController, local_damageAllEnemies, RPC::EVERY_PEER)

    // The play-field layer: every object list is its child.
    ContextStarfield* starfieldContext = nullptr;
    ContextBlender* blenderContext = nullptr;
    // Over the play field; shows only on presenting peers.
    ContextHUD* hud = nullptr;
    Wave* currentWave = nullptr;
    OxaBase* lowerEffects = nullptr;
    OxaBase* collectibles = nullptr;
    OxaBase* enemyShots = nullptr;
    OxaBase* sharedPaths = nullptr;
    OxaBase* enemies = nullptr;
    OxaBase* playerShots = nullptr;
    // Added by each peer on its own, never replicated.
    OxaBase* middleEffects = nullptr;
    OxaBase* wingmen = nullptr;
    // The one wingman of a solo game, in the wingmen list; whatever ends it
    // clears the reference.
    OxaBaseRef wingman{this};
    OxaBase* freeSatellites = nullptr;
    OxaBase* ships = nullptr;
    OxaBase* upperEffects = nullptr;
    // Enemies that join the fight a host tick later; owned, no parent.
    OxaBase* pendingEnemies = nullptr;
    // References to the collision circles of each side.
    OxaBase enemyHitList;
    OxaBase playerHitList;

    std::array<float, 4> viewRect{};
    // The field the ships may fly in, in every view: the visible field with
    // margins for the display's panels that grow less than the zoom.
    std::array<float, 4> playRect{};
    std::array<float, 4> playRectOuter{};
    // The view and play rectangles, as the game's objects read them.
    GameField field;
    std::array<float, 4> cullRect{};
    std::array<bool, UNLOCKABLE_COUNT> unlockables{};
    bool bWingmanAllowed = false;
    // Rebuilt every tick by the live enemies.
    int32_t primaryEnemyCount = 0;
    int32_t secondaryEnemyCount = 0;
    // How long no primary enemy has been alive.
    double emptyFieldTime = 0;
    Stats waveStats;
    Stats chapterStats;
    Stats gameStats;
    int32_t waveIndex = 0;
    int32_t planet = 0;
    int32_t waveInPlanet = 0;
    int32_t difficulty = 0;
    float gameProgress = 0;
    float planetProgress = 0;
    // The client's traffic recording starts again from the current state.
    bool bRestartRecording = false;
    bool bResumed = false;
    int32_t musicTrack = 0;
    int32_t markedCount = 0;
    // The view angle eases from where it was to its target at its rate, a
    // share of the way per second, the shorter way round.
    float viewAngle = HALF_PI;
    float viewAngleStart = HALF_PI;
    float viewAngleTarget = HALF_PI;
    float viewAngleRate = 1.0f;
    float viewAngleShare = 1.0f;
    float zoom = 3.0f;
    // The rectangles ease from the zoom they had to the target zoom as the
    // play-field camera does, by the game's clock, so every peer holds the
    // same ones whether it shows the game or not.
    float zoomFrom = 3.0f;
    double zoomStart = 0;
    double zoomDuration = 0;
    float debugZoomFactor = 1.0f;
    double nextKeyGlowTime = 0;

    // Clients: the text and duration each message line was last given; the
    // head-up display animates it.
    struct MessageLine {
        std::u16string text;
        float seconds = 0;
    };
    std::array<MessageLine, 4> messageLines;

private:
    void createLists();
    // The campaign position and difficulty, as replicated and saved.
    void serializePosition(Packet& packet);
    void codeSweepCounts(Packet& packet);
    bool isConsistentPosition() const;
    bool isKnownProgress() const;
    float rectZoom() const;
    void updateRects();
    // The whole field at the zoom asked for, as `getPlayRect` gives it.
    void takeWholeField();
    void tickViewAngle(double dt);
    // The view's angle at the turn's progress.
    void easeViewAngle();
    void tickHost();
    void pruneHitLists();
    void drawDebugView();
    void drawStatistics() const;
    bool everyPlayerOutOfLives() const;
    void finishFight();
    void placeCameras(double duration);
    void placePlayFieldCamera(double duration);
    static void queueCameraMove(ContextBlender& context, float depth, double duration);
    void consoleLine(const char16_t* function, const std::u16string& text) const;

    void enterChapterIntro();
    void openStory(int32_t stackId);
    void enterArrival();
    void showControlsTip();
    void enterChapterBanner();
    void enterWaveSetup();
    void handOutCatchUpPowerUps();
    void enterWaveStart();
    void enterWaveClear();
    void payOutCampaign();
    void enterSaving();
    // Host of a solo game: the wave's statistics into the profile's record.
    void recordWave();
    void enterSystemClear();
    void enterHyperspace();
    void enterGameOver();
    void finalizeGame(bool bWon);
    void enterHighScore();
    void saveGame(SavegameKind kind);
};
