#pragma once

#include "engine/net/AddressPacer.h"
#include "engine/net/Node.h"
#include "engine/object/NetAddress.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class NetConnection;

// The transport half of every network role: it owns the role's UDP
// connection and its nodes, runs the connection handshake through control
// datagrams and, each network tick, receives every waiting datagram, hands
// complete messages to the role and drops peers that fell silent. What the
// messages mean is the role's business.
class NetHost : public OxaBase {
public:
    enum GameType {
        GAME_LOCAL = 0,
        GAME_TWO_PLAYERS = 1,
        GAME_LAN = 2,
        GAME_INTERNET = 3,
        GAME_PLAYBACK = 4,
    };
    enum ControlType {
        CONNECT_REQUEST = 0,
        ACCEPT = 1,
        REFUSE = 2,
        DISCONNECT = 3,
    };
    // Chunks of a message never exceed this.
    static constexpr int MAX_CHUNK = 512;
    // The oldest version that may join, and its text in the refusals.
    static constexpr double MIN_VERSION = 4.21;
    static constexpr const char16_t* MIN_VERSION_TEXT = u"4.21";
    // Names in the handshake, in UTF-16 units.
    static constexpr int MAX_NAME = 32;
    // The most accepts that go to an address that has not spoken on its
    // node, and the most bytes, as a multiple of the bytes that came from
    // it.
    static constexpr int MOST_ACCEPT_SENDINGS = 5;
    static constexpr int64_t AMPLIFICATION = 3;
    // The most nodes whose peers have not spoken yet, as a multiple of the
    // game's places: anyone may ask from any port, and each asking would
    // hold a node for the time-out.
    static constexpr int UNSPOKEN_PER_PLACE = 2;
    // A connect request to this address asks every host on the network.
    static constexpr uint32_t BROADCAST_IP = 0xFFFFFFFF;

    NetHost(int gameType, bool bIsServer, const std::u16string& gameName, double version,
            const std::u16string& playerName);
    // Tells every peer goodbye; the nodes' queued messages go with them.
    ~NetHost() override;

    virtual void onConnect(Node*) {}
    virtual void onDisconnect(Node*) {}
    // Client: the host accepted this client afresh before it heard anything
    // on its node, which now goes by the ids of the latest accept.
    virtual void onAcceptedAfresh(Node*) {}
    virtual void processPacket(Packet&) {}
    virtual void onFailure(const std::u16string&) {}
    virtual void flushCommands() {}
    // A control datagram or a node datagram.
    virtual void serviceInPacket(Packet& datagram);

    // Once per network tick: every waiting datagram, every complete message,
    // the datagrams overdue for their acknowledgement, then the time-outs: a
    // node that has not spoken for the time-out, or never, is dropped.
    void serviceNetwork();
    void serviceInPacketSpecial(Packet& datagram);
    void serviceInPacketNormal(Packet& datagram, int32_t senderUID);

    void sendConnectRequest(const NetAddress& to);
    void sendAccept(Node& node);
    void sendRefuse(const NetAddress& to, const std::u16string& reason);
    // A refusal in answer to a datagram, within the refusals' bounds: one an
    // interval to its sender's IPv4 address, its text cut to keep it within
    // AMPLIFICATION times the datagram's bytes.
    void refuse(const Packet& datagram, const std::u16string& reason);
    void sendDisconnect(Node& node);

    void sendMessage(Packet& message, Node& node);
    void broadcast(Packet& message);
    // A frame after a message: on a link that loses now and then, its
    // datagrams that the peer has not acknowledged go again, once, within a
    // bound of bytes; on any link that loses, so does a datagram sent again
    // for a peer that showed it lacks it.
    void echoLastMessages();
    void sendChunk(Packet& message, Node& node, int offset, int length);
    // A node datagram, counted in the node's bytes.
    void sendToNode(Packet& datagram, Node& node);

    Node* createNode(const Packet& datagram, const std::u16string& playerName);
    // The name, or with the first free suffix "-1" to "-15" when a node
    // already has it.
    std::u16string makeUniqueName(const std::u16string& name) const;
    void disconnectNode(Node* node, bool bNotify);
    void disconnectAll();

    // The node with the id at the datagram's IPv4 address, whatever its
    // port: a router may give the peer another port mid-game.
    Node* findNode(int32_t uid, const NetAddress& address) const;
    Node* findNodeByAddress(const NetAddress& address) const;
    Node* findNodeByUID(int32_t uid) const;
    // The id that this host writes into the datagrams it sends the node.
    int32_t getUIDToward(const Node& node) const;
    // A server's nodes count once their peers have spoken on them; an
    // address that only asked holds no place.
    bool isFull() const;
    int getNodeCount() const;

    // Console lines of the host: the role's column, the method, the text.
    void consoleLine(std::u16string_view method, const std::u16string& text) const;
    const char16_t* getColumnPrefix() const { return bIsServer ? u"S      " : u"     C "; }

    NetConnection* connection = nullptr;
    bool bOwnsConnection = false;
    int32_t hostUID = 0;
    int32_t gameType;
    // Children: the Nodes, in order of creation.
    OxaBase nodes;
    int32_t maxNodes = 0;
    double nodeTimeout = 5.0;
    // Complete messages of all nodes, in order of completion.
    std::deque<std::unique_ptr<Packet>> inQready;
    bool bIsServer;
    Packet workPacket{Packet::FLAG_NETWORK};
    std::u16string gameName;
    double version;
    std::u16string playerName;
    // Where this client's connect requests go, and the one sender whose
    // accept it takes: the same, except that a broadcast request takes the
    // first host that accepted it in its place.
    NetAddress requestAddress;
    NetAddress acceptAddress;
    // When the first request went there, and how many went: an accept
    // answers a single request unambiguously, and times the round trip.
    double requestTime = 0;
    int requestSendings = 0;

private:
    void handleConnectRequest(Packet& datagram);
    // Logs the request, unless its address's was logged within the pacer's
    // interval; false when it was not.
    bool logRequest(const NetAddress& from);
    // False when the game was full and the node was dropped.
    bool admitSpeaker(Node& node, const Packet& datagram);
    int countUnspoken() const;
    // The peer's own datagram from another port: the newest it sent, within
    // the window, with a chunk whose CRC holds. Reads the datagram through
    // and leaves it where it was, after the sender's id.
    bool isPeersNewPort(Packet& datagram, const Node& node) const;
    // The first round trip of the link, from the handshake: a request sent
    // once and its accept, or an accept sent once and the peer's first
    // datagram.
    void timeHandshake(Node& node, double sentAt, int sendings) const;
    int countConnected() const;
    std::unique_ptr<Packet> makeAccept(const Node& node) const;
    void resendAccept(Node& node);
    void sendAcceptDatagram(Packet& datagram, Node& node);
    bool hadNodeAt(const NetAddress& address) const;
    // Neither 0, which stands for the host's own id, nor the host's own.
    int32_t drawLocalUID() const;
    void handleAccept(Packet& datagram);
    void takeLatestAccept(const NetAddress& from, int32_t serverUID, int32_t ownUID);
    void answerUnknownSender(const Packet& datagram);
    void handleDisconnect(Packet& datagram);
    bool isExpectedAcceptSender(const NetAddress& from) const;
    // A client hears a refusal from the host it asked, a host from a peer
    // that it accepted and that refuses it in turn.
    bool isExpectedRefuseSender(const NetAddress& from) const;
    bool isCompatibleGame(const std::u16string& name) const;
    std::unique_ptr<Packet> startControl(ControlType type) const;
    void sendControl(Packet& datagram, const NetAddress& to);
    void discardMessagesFrom(const Node* node);
    void resendRequested(Node& node, int32_t sequence);
    void resendOverdue(Node& node);
    void resendUnacknowledgedFront(Node& node);
    void resend(Node::Unacked& sent, Node& node);
    // While the link loses datagrams, what went with the previous message
    // and is not yet acknowledged goes again, once, within a bound of bytes.
    void repeatPrevious(Node& node, int32_t previousStart);
    // A copy that goes on purpose, neither asked for nor overdue: it keeps
    // the time of the first.
    void sendAgainOnPurpose(Node::Unacked& sent, Node& node);
    // False when the node was dropped for flooding.
    bool readDataItem(Packet& datagram, Node& node);

    // The addresses of the latest nodes removed, oldest first.
    static constexpr size_t MAX_FORMER_ADDRESSES = 64;
    std::deque<NetAddress> formerAddresses;
    AddressPacer refusals;
    AddressPacer requestLines;
    int unloggedRequests = 0;
};
