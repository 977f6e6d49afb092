#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaInput.h"
#include "support/FakeClock.h"
#include "harness/StateHash.h"
#include "support/ScriptedInput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameClient;
class GameServer;
class Global;
class MyRootObject;
class NetRole;
class ObjectRegistry;
class Packet;
class RPC;

// Makes a role the current one for a block, as the role's own tick does:
// calls and registrations made in it are that peer's.
class RoleScope {
public:
    explicit RoleScope(NetRole& role);
    ~RoleScope();
    RoleScope(const RoleScope&) = delete;
    RoleScope& operator=(const RoleScope&) = delete;

private:
    ObjectRegistry* saved;
};

// What kind of game a headless game plays.
struct GameSetup {
    enum class Kind {
        SOLO,
        // Both players at one keyboard, the second client drawing nothing.
        TWO_ON_ONE_COMPUTER,
        // A host and a client per player, as on a local network.
        NETWORK,
    };

    Kind kind = Kind::SOLO;
    // Players of a network game, 1 to 4.
    int players = 1;
    // Real UDP on the loopback instead of the emulated local host.
    bool bUdp = false;
    // The emulated local host loses this share of the datagrams and holds
    // back that share of the rest behind later ones, drawn from a generator
    // of its own seeded with the game's seed (see
    // OxaNetwork::setEmulatedLink).
    double loss = 0;
    double reorder = 0;
    // And carries each datagram over a one-way delay (seconds) drawn from
    // delay - jitter to delay + jitter (OxaNetwork::setEmulatedDelay).
    double delay = 0;
    double jitter = 0;
    // The engine's own generator: every object id, host id and seed of the
    // synchronised generator follows from it.
    uint32_t seed = 1;
    // The campaign's wave index to start at.
    int startWave = 0;
    // A wave class played at the start wave in place of the schedule's, as
    // for the waves the campaign never plays; none when empty.
    std::u16string startWaveClass = u"";
    // Network games: found through the master server rather than on the
    // local network.
    bool bInternet = false;
    // The program's application object with the profiles and settings of
    // the user folder, made before the host starts, as the menus start a
    // game.
    bool bApplication = false;
    // The first client shows the game, as on a player's screen: the game's
    // resources are loaded (with the application object) and its effects
    // are made. Its drawing goes to the null display's recording device.
    bool bFirstClientShows = false;
    // With bFirstClientShows: the first client draws through the OpenGL
    // device into a hidden window of this size (it needs an X display)
    // rather than onto the recording device; 0 keeps the recording device.
    // Its shape should be the virtual screen's (5:3), or the view is drawn
    // letterboxed into only part of the picture.
    int windowWidth = 0;
    int windowHeight = 0;
    // Every peer shows the game, the host included, as in a game between
    // computers: the resources are loaded, every client presents the game
    // (all but a second player at the first one's computer, who shares its
    // screen) and every peer draws onto the null display's recording device
    // (or the window) after its frames, each at a pace of its own, as a
    // client that catches up draws fewer frames than it plays. Drawing
    // changes nothing that the peers compare.
    bool bEveryPeerShows = false;
};

// What one peer sent another over the game, as the sender's node for the
// receiver counts it. Peers are named "host", "client1", "client2" ...
struct LinkReport {
    std::string from;
    std::string to;
    int64_t firstSendings = 0;
    int64_t resends = 0;
    // What went again with the next message while the link lost datagrams.
    int64_t repeats = 0;
    // The bytes the sender sent, its datagrams' IPv4 and UDP headers
    // included.
    int64_t bytesSent = 0;
    // The sender's smoothed round trip to the receiver, in seconds.
    double ping = 0;
};

// A whole game without a window or a person: the engine with the null
// display, silent sound and scripted input, the host role and the clients of
// the game in one program, stepped frame by frame on a clock of its own. It
// compares the replicated state of every client with the host's after each
// network tick.
//
//     HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4});
//     ASSERT_TRUE(game.join());
//     EXPECT_EQ(game.runInAgreement(600), "");
class HeadlessGame {
public:
    static constexpr double FRAME = 1.0 / 60;
    static constexpr int MAX_PLAYERS = 4;
    // Time for the opening story once its scenes are skipped.
    static constexpr double OPENING_STORY_LIMIT = 60;
    // The first player's fire key, which skips a story's scene when released.
    static constexpr int KEY_FIRE = 57;

    explicit HeadlessGame(const GameSetup& setup);
    // The game ends normally: the clients leave, then the host.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs frames until every client holds the game and every peer lists
    // every player, then until the opening story of a new game has ended,
    // the first player tapping fire through its scenes one by one;
    // false when joining takes longer than the time limit or the story
    // longer than the longest one.
    bool join(double seconds = 10);
    void step(int frames = 1);
    // The parts of one frame, in the order step() runs them, for whoever
    // measures them apart: the engine's frame boundary and each computer's
    // input, the host, then each client in order.
    void beginFrame();
    void tickHost();
    void tickClient(int index);
    // Draws what the client shows onto the recording device and clears the
    // recording; the number of device draw calls it made.
    int drawClient(int index);
    // The same for the host, which draws its game as a client does.
    int drawHost();
    // What the client shows now, drawn into the OpenGL window; null unless
    // the game draws through it.
    std::unique_ptr<MemoryImageFile> picture(int index);
    // Why the OpenGL window could not be opened; empty when it was or when
    // none was asked for.
    std::string displayError;
    // One frame; then the first difference between a client that has just
    // played a frame in which the host made a network tick and the host's
    // state after that frame, else empty.
    std::string stepAndCompare();
    // Runs until the host has made that many network ticks, comparing after
    // each; the first difference, with its tick, else empty.
    std::string runInAgreement(int ticks);
    // The first difference between a client's state now and the host's
    // after the frame that the client has played last (clients of a network
    // game play the host's frames up to a network tick later).
    std::string compareAll();

    // The keyboard and controllers of the player's computer: the players of
    // a game on one computer share them.
    ScriptedInput& input(int player);

    GameServer& host() { return *server; }
    // Only with bApplication.
    Global& application() { return *global; }
    GameClient& client(int index) { return *clients[size_t(index)]; }
    int clientCount() const { return int(clients.size()); }
    // The host first, then the clients.
    std::vector<NetRole*> peers() const;
    // Each peer's state hash, the host first.
    std::vector<uint64_t> hashes() const;
    // The hashes of the last comparison, the host first.
    std::vector<uint64_t> comparedHashes;
    // How many comparisons found a client's drifting value apart from the
    // host's, within its drift.
    int driftsApart = 0;
    static MyRootObject* rootOf(const NetRole& role);
    // A message from the host to the role that carries the call alone, as
    // the host writes it. With bWholeValues the call follows the start of a
    // full state that repeats the role's own frame, clock and generator: its
    // values travel whole, unnarrowed, as in the state a newcomer starts from.
    static std::unique_ptr<Packet> callCommand(NetRole& role, RPC& call, bool bWholeValues = false);
    // One client's game ends normally while the others play on.
    void endClient(int index);
    // Another player of a network game joins it under way from a computer
    // of its own; the game's next frames bring it in (see everyoneJoined).
    // With bShows, and the game's resources loaded (bFirstClientShows), its
    // computer shows the game as the first client's does.
    void addLatePlayer(bool bShows = false);
    // Every client holds the game and every peer lists every player.
    bool everyoneJoined() const;
    // The host's link to each client, then each client's to the host.
    std::vector<LinkReport> linkReports() const;
    // The clients whose connection to the host has ended, by index; a
    // client that the host drops falls silent and ends its side too.
    std::vector<int> droppedClients() const;
    // Adds a late player and steps, comparing after each frame, until
    // everyone has joined (at most ten seconds); the first difference, else
    // empty.
    std::string joinLatePlayerInAgreement();
    // A call the host makes between frames counts as part of the frame in
    // which it last sent its stream, though it reaches the clients only with
    // the next. A client that has yet to play that frame and trails the host
    // by less than a network tick (as they do once a player has joined)
    // would be compared there without it; one that has played it, as on one
    // computer, which sends every frame, was compared before. True when such
    // a call now is seen alike by every comparison.
    bool callsBetweenFramesAgree() const;
    // The client records what it receives into the file from now on, and
    // its state hash is kept at every frame at which it is compared.
    void recordClient(int index, const std::string& file);
    // Ends the recording and plays it back on a client of its own (a
    // playback game) until every recorded frame is played; at each frame
    // whose hash was kept the two hashes must agree. The first frame at
    // which they differ, else empty; compared counts the frames compared.
    std::string replay(const std::string& file, int& compared);
    // Plays a recording on a playback client of its own until it has played
    // every message or for at most that many frames; the frames played.
    int playBack(const std::string& file, int frames);
    // The host's script strikes every enemy in the fight once through its
    // first collision circle, by default hard enough to kill it, as a shot
    // would; the number struck.
    static constexpr int32_t DEADLY = 1 << 24;
    int strikeAllEnemies(int32_t damage = DEADLY);
    // The players' ships only watch: nothing hits them and they crash into
    // nothing, for tests of what the enemies do on their own.
    void shipsOnlyWatch();

    // Game time: the sum of the frames stepped.
    double time = 0;
    // Network ticks of the host so far.
    int hostTicks = 0;

private:
    // A computer of the game: its keyboard and controllers.
    struct Seat {
        FakeClock ownClock;
        ScriptedInput script{ownClock, FRAME};
        MemoryIniFile settings{MemoryBuffer()};
        std::unique_ptr<OxaInput> device;
    };
    // Set before the engine is built: no window, no sound.
    struct HeadlessDevices {
        HeadlessDevices();
    };

    void createRoles(const GameSetup& setup);
    void addClient(int gameType, const std::u16string& name, size_t seat);
    Seat& addSeat();
    bool playsOpeningStory() const;
    void keepCallsBetweenFrames();
    void excuseWhatTheRecordingStartsWith(const GameClient& player);
    void keepHostState();
    std::unique_ptr<GameClient> startPlayback(const std::string& file);
    const StateDigest& hostStateAt(int32_t frame);
    std::string compareClient(size_t index);
    std::string compareAtTicks();
    // The game's resources, as its loader loads them.
    void loadResources();
    // The textures without their pixels and the sounds without their samples.
    void loadPictures();

    void openWindow(int width, int height);
    int drawPeer(NetRole& peer);
    // With bEveryPeerShows: the host after every frame, the first client
    // after every second one, the next after every third, and so on.
    void showEveryPeer();

    HeadlessDevices devices;
    // The OpenGL window's display settings, which outlive the engine's
    // graphics.
    MemoryIniFile windowSettings{MemoryBuffer()};
    bool bWindow = false;
    FakeClock clock;
    Oxa engine{clock};
    // Only when the game has the application object.
    std::unique_ptr<Global> global;
    // The textures of a game that shows nothing.
    std::unique_ptr<OxaBase> pictures;
    bool bUdp;
    bool bEveryPeerShows;
    std::vector<std::unique_ptr<Seat>> seats;
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<GameClient>> clients;
    // The host's state after each of its recent frames, by frame number.
    std::map<int32_t, StateDigest> hostStates;
    // The host's command stream when its last frame's state was kept.
    int keptStreamLength = 0;
    // The host's frames that ended in a network tick, with the tick's number.
    std::map<int32_t, int> tickFrames;
    // By those frames, how far the host had numbered what it sent each
    // client (by the client's id) when the frame ended: a frame's state
    // may hold calls that travel in a later message of the same tick (a
    // newcomer's welcome), and a client is compared there only once it has
    // them, as it has before it plays the next frame.
    std::map<int32_t, std::map<int32_t, int32_t>> sentAtFrames;
    // The frame whose kept state holds calls that the host made after it
    // and has yet to send (they go with its next tick's stream); -1 when
    // none wait. A client that has played that frame without them, as one
    // that trails the host by less than a tick does, is compared at the
    // next tick instead.
    int32_t unsentCallsFrame = -1;
    void recordSent(std::map<int32_t, int32_t>& sent) const;
    bool holdsWhatWasSentBy(const GameClient& client, int32_t frame) const;
    // The last frame at which each client was compared.
    std::vector<int32_t> comparedFrames;
    // The seat of each client.
    std::vector<size_t> clientSeats;
    // The client that records, if any, and its state hash by frame.
    int recordedClient = -1;
    std::map<int32_t, uint64_t> recordedHashes;
};

// The last wave of the first star system, which a game set up by
// quietSystemEnd(setup) plays quietly, so that the next star system comes
// without a fight.
int32_t quietSystemEnd();
GameSetup quietSystemEnd(GameSetup setup);
