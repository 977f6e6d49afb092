#pragma once

#include "engine/base/TextId.h"
#include "engine/object/NetAddress.h"
#include "game/menu/ContextMenu.h"
#include "game/core/NetManagerLink.h"

#include <cstdint>
#include <string>

class GameClient;
class GameServer;
class MenuButton;
class MessageViewer;
class NetConnection;
class ProgressBar;
class WorldMapWidget;

namespace MasterServerDatagrams {
struct Match;
}

// The screen that sets up and runs every game: it makes the host and the
// players' roles, finds the other players on the local network or through
// the master server, shows how far the set-up has come, and runs the game
// until it ends. It owns its roles and their sockets, and ticks and draws
// them itself.
class ContextNetManager : public ContextMenu, public NetManagerLink {
public:
    // Makes the high-score table shown after a game on this computer. The
    // menu screens set it, as this screen stands below them.
    using HighScoresMaker = Context* (*)();
    static HighScoresMaker makeHighScores;

    enum State {
        STATE_REGISTERING = 1,
        STATE_WAITING_FOR_MATCH = 2,
        STATE_WAITING_FOR_REMOTE = 3,
        STATE_PEER_HOSTS = 4,
        STATE_CREATE_LOCAL_CLIENT = 5,
        STATE_WAITING_FOR_LOCAL_CLIENT = 6,
        STATE_PLAY = 7,
        STATE_STOPPED = 8,
    };

    // Also the longest interval a master server may ask for.
    static constexpr double DEFAULT_HEARTBEAT_INTERVAL = 600.0;
    static constexpr double MIN_HEARTBEAT_INTERVAL = 5.0;
    static constexpr int REGISTRATION_ATTEMPTS = 3;
    static constexpr uint16_t LOCAL_NETWORK_PORT = 23016;
    static constexpr int LOCAL_NETWORK_PLAYERS = 4;

    // Where the players of the local network meet: the broadcast address on
    // port 23016. A host binds that port on every interface.
    static NetAddress localNetworkAddress;

    ContextNetManager(int gameType, bool bFriendsGame, bool bDoNotMatch);
    ~ContextNetManager() override;

    void startSetup();
    void reset();
    void sendHeartbeat(bool bReplyRequested, bool bInGame);
    void sendProbe(const NetAddress& address);
    void startHosting();

    void enter(bool bFirst) override;
    void leave(bool bFinished) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;
    void onStateChange() override;
    void onTimeout();

    // What the roles ask of the screen.
    NetAddress getMasterServerAddress() const override;
    void onInGameMasterServerPacket(Packet& datagram) override;
    void scheduleHeartbeat(double delay) override;
    // Shown as plain text: lines may carry a peer's words.
    void addMessage(const std::u16string& text) override;

    MessageViewer* messageViewer;
    int32_t registrationID = 0;
    int32_t gameType;
    bool bFriendsGame;
    bool bDoNotMatch;
    double timer = 0;
    double timerLength = 0;
    int32_t attempts = 0;
    double heartbeatInterval = DEFAULT_HEARTBEAT_INTERVAL;
    double nextHeartbeatTime = 0;
    NetConnection* connection = nullptr;
    GameServer* server = nullptr;
    GameClient* client = nullptr;
    GameClient* secondClient = nullptr;
    NetAddress peerAddress;
    bool bWeHost = false;
    WorldMapWidget* pushpin = nullptr;
    ProgressBar* progressBar;
    MenuButton* cancelButton;
    MenuButton* tryAgainButton;
    MenuButton* startAnywayButton;

private:
    // The menu music again, unless it plays already.
    static void resumeMenuMusic();
    void startGameOnThisComputer();
    void createLocalClient();
    GameServer* createServer(int playerLimit);
    void startServer();
    void hostOnScreenConnection();
    template <class Role>
    void deleteRole(Role*& role);
    GameClient* createClient(int type);
    void hostLocalNetworkGame();
    void tickTimer(double dt);
    void tickState();
    void tickRegistering();
    void tickWaitingForMatch();
    void tickPlaying();
    void tickButtons();
    // The next datagram of the screen's socket that is the master
    // server's; the others before it are dropped. Each datagram read
    // spends one of the frame's budget.
    Packet* receiveFromMasterServer(int& budget);
    void onRegistrationReply(Packet& datagram);
    void onMatch(const MasterServerDatagrams::Match& match);
    void showPushpin(const MasterServerDatagrams::Match& match);
    void startWait(double seconds);
    void showButton(MenuButton& button, bool bShown);
    void newRegistrationID();
    bool isGameShown() const;
    void addText(TextId id);
};
