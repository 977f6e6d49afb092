#pragma once

#include "engine/net/NetHost.h"
#include "engine/net/PlayoutCushion.h"
#include "engine/object/NetRandom.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FontQuad;
class NetPlayback;
class NetRecorder;
class RPC;

// A network role: the host's (server) or a player's (client). It owns the
// replicated object tree under its root, keeps the network clock, writes the
// commands that its peers must run into its command stream, sends it at
// every network tick and runs the command streams that it receives. Only
// objects that the host creates outside a body that every peer runs are
// announced: the others get their ids in lockstep on every peer.
//
// Every peer plays the host's frames: the host marks each frame in its
// stream with the step it ticked its tree by, and a client ticks its tree by
// that step when it reaches the mark, then runs the calls that followed it.
// The calls that every peer runs are run by the host, too, at the end of the
// frame in which they were made and from the form they travel in, so every
// peer runs each one at the same point of the game and with the same
// arguments. A client plays one frame per frame of its own behind a cushion
// of the host's frames that covers how late its messages come (see
// PlayoutCushion), so a network game moves at every frame, a little more
// than a network tick behind the host.
class NetRole : public NetHost, public ObjectRegistry {
public:
    // The size of the per-class tables, indexed by wire index; the registry
    // must hold fewer classes.
    static constexpr int RPCCOUNT = 1536;

    enum Command {
        SPAWNOBJ = 0,
        SPAWNNAMED = 1,
        COPYOBJ = 2,
        COMMAND_RPC = 3,
        // Tick the tree by the step: a frame of the host.
        FRAME = 4,
        // The state that follows is the host's after the frame numbered, with
        // the host's game clock and generator, its values as play sends them
        // (recordings made before FULL_STATE_START hold this).
        FRAME_START = 5,
        // The same, with the state's values whole to the message's end.
        FULL_STATE_START = 6,
    };
    static constexpr int COMMAND_BITS = 3;
    enum QuitReason {
        QUIT_NONE = 0,
        QUIT_USER = 1,
        QUIT_DISCONNECTED = 2,
        QUIT_GAME_OVER = 3,
        QUIT_PLAYBACK_FINISHED = 4,
        QUIT_EMERGENCY = 7,
    };
    // The engine counters measured over a tick and over a render, in this
    // order.
    enum Counter {
        RENDERABLES_VISIBLE,
        RENDERABLES_TOTAL,
        VERTICES_TOTAL,
        VBUFFER_WRITES,
        UPDATE_VISUALS,
        MATRIX_INVERSIONS,
        COLLISION_CHECKS,
        COUNTER_COUNT,
    };
    using Counters = std::array<int32_t, COUNTER_COUNT>;

    // One line of the statistics overlay, where it goes.
    struct OverlayLine {
        float x;
        float y;
        std::u16string text;
    };

    static constexpr double NETWORK_TICK_PERIOD = 0.05;
    static constexpr double LOCAL_TICK_PERIOD = 0.001;
    // The debug level bit that shows the statistics overlay.
    static constexpr int DEBUG_NET_STATISTICS = 0x200;

    // Becomes the current role.
    NetRole(int gameType, bool bIsServer, const std::u16string& gameName, double version,
            const std::u16string& playerName, double tickPeriod);
    // Objects still registered go with the role's subtree.
    ~NetRole() override;

    bool isServer() const override { return bIsServer; }
    using ObjectRegistry::isClient;

    void writeSpawnCommand(OxaBase* object);
    void queueRPC(RPC& call) override;
    // The host runs the bodies it sends as its peers will; see above.
    bool takeLocalRun(RPC& call) override;
    // Every registered object, created under its id and then filled, into
    // the packet (the command stream when null).
    void writeFullState(Packet* packet = nullptr);
    void postInitialStateAll();

    // Runs the commands of a received message, recording it first when
    // recording. False when the message was malformed or carried a command
    // that its sender may not give; what followed the fault is dropped.
    bool processCommands(Packet& message);
    // A client keeps the host's message to play its frames one by one; what
    // comes before the first frame mark runs at once.
    void receiveCommands(Packet& message);
    // The host's frame number, clock and generator, so that the state that
    // follows plays on from the host's next frame; the rest of the packet
    // carries its values whole.
    void writeFrameStart(Packet& packet);
    virtual void processCommand(Packet& message, int code);
    void processPacket(Packet& message) override { processCommands(message); }
    // Sends the command stream to every node and starts a new one.
    void flushCommands() override;

    void tick(double time, double dt) override;
    void render() override;

    // A recording that cannot be created records nothing. A client with
    // host frames still to play starts it once it has played them out:
    // until then it holds back what it receives, and takes and records it
    // after the state that the recording starts with.
    void startRecording(const std::u16string& fileName);
    // Writes a waiting recording's start once the inbox is played out, then
    // takes what was held back.
    void recordStateWhenPlayedOut();
    // The role takes the recorded host id, tick period and generator; a
    // recording that cannot be read finishes at the first network tick.
    void startPlayback(const std::u16string& fileName);

    const char16_t* getQuitReasonText() const;

    // The statistics overlay's text lines, starting at (x, y) and going
    // down; none unless the engine's debug level asks for them.
    std::vector<OverlayLine> layoutStatistics(float x, float y) const;
    // The overlay: its text and, below it, graphs of the bytes in, the bytes
    // out and the resends over the connection's window.
    virtual void drawStatistics(float x, float y, float z, FontQuad& font);

    // A client whose objects no longer match the host's stream (a spawn
    // under another id than the one it drew or under one that is taken, a
    // command naming an object that it does not hold), or that no longer
    // reads it as the host wrote it (a command or class that it does not
    // know, a command whose bytes break off or run wrong), cannot play on.
    // The program ends through the fatal error report, which leaves the
    // traffic file for the crash report. A value that the client refuses is
    // no such fault: it drops the rest of the message and plays on. The
    // harnesses that feed a live client hostile streams clear this: the
    // client's game ends instead, and they go on with a fresh one.
    static bool bReplicationFaultsAreFatal;

    // A client role that neither draws nor plays sounds.
    bool bHeadless = false;
    int32_t quitReason = QUIT_NONE;
    // Game code asserts this before it registers objects.
    bool bAllowNewObjectRegistations = true;
    Counters tickCounters{};
    Counters renderCounters{};
    std::unique_ptr<NetRecorder> netRecorder;
    // The recording has no start yet: the client still has frames to play.
    bool bRecordingWaits = false;
    std::unique_ptr<NetPlayback> netPlayback;
    Packet commandStream{Packet::FLAG_NETWORK};
    bool bTicked = false;
    int32_t tickCount = 0;
    // The host's frames: the last one ticked (host) or played (client).
    int32_t frameNumber = 0;
    // The clock of the replicated tree: the sum of the frames' steps.
    double gameTime = 0;
    double networkTime = 0;
    double frameStep = 0;
    double nextTickTime = 0;
    double tickPeriod;
    std::array<int32_t, RPCCOUNT> rpcCountsOut{};
    std::array<int32_t, RPCCOUNT> rpcCountsLast{};
    // Host: the calls of this frame that the host itself runs at its end.
    Packet deferredCalls{Packet::FLAG_NETWORK};
    bool bDeferCalls = false;
    // Client: the host's messages not yet played, the first one partly.
    std::deque<std::unique_ptr<Packet>> inbox;
    // Client: the host's time played of the first message, and how much of
    // the host's time a message carries, on average.
    double playedOfFirst = 0;
    double messageLength;
    PlayoutCushion cushion;
    // Client: the host's messages that came while the recording waited.
    std::deque<std::unique_ptr<Packet>> heldBack;
    bool bFramePending = false;
    double pendingStep = 0;

protected:
    // Host, at the end of the frame in which the peer connected, after it
    // got the state.
    virtual void peerJoined(Node*) {}
    // The host's test that a client's call aims at that client's own player
    // (the sender is the message's source node). The engine knows no owners,
    // so it lets no call through: the game's host role answers it.
    virtual bool isCallFromItsOwner(const RPC& call, const Packet& message) const;
    // The host announces the object; the root becomes the role's child.
    void objectRegistered(OxaBase* object) override;

private:
    void writeCommand(Packet& packet, Command code);
    void spawnReceived(Packet& message, bool bNamed);
    void copyReceived(Packet& message);
    // False when the message is malformed; a well-formed call that may not
    // run is dropped alone.
    bool processRPC(Packet& message, bool bOwnCall = false);
    // The call, or null when it may not run (logged; the message fails when
    // it is malformed).
    std::unique_ptr<RPC> readCall(Packet& message, bool bOwnCall);
    void dropCall(const RPC& call, const char16_t* reason) const;
    // A client that drops part of a full state (its first state, or a
    // playback's start) leaves the game.
    void dropMessage(Packet& message, const std::u16string& reason);
    // See bReplicationFaultsAreFatal.
    void replicationFault(Packet& message, const std::u16string& fault);
    // A fault of the client's reading of the host's stream: the command's
    // bytes break off or run wrong.
    void brokenStream(Packet& message, const std::u16string& command);
    void networkTick();
    void scheduleNextTick();
    void beginFrame(double dt);
    void endFrame();
    void runDeferredCalls();
    // The host sends the state to the peers that have just connected, after
    // the others have had the stream up to here.
    void sendInitialStates();
    void playFrames();
    void playFrame();
    // The host's time that the kept messages hold still to play.
    double heldTime() const;
    // The cushion's floor from what the link to the host loses.
    void followLinkLosses();
    void keepMessage(Packet& message);
    // Runs the kept messages' commands up to the next frame mark.
    void runUntilFrame();
    void readFrameStart(Packet& message, bool bWholeValues);
    // The recording's header and the role's full state as it stands.
    void writeRecordingStart();
    bool recordsMessages() const { return netRecorder && !bRecordingWaits; }
    static Counters readEngineCounters();
    static Counters difference(const Counters& after, const Counters& before);
};
