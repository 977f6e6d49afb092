#pragma once

#include "engine/net/Client.h"

#include <functional>
#include <memory>
#include <vector>

class Context;
class GameController;
class HttpRequest;
class MessageViewer;
class MyRootObject;
class NetManagerLink;

// The file into which a client records its session's traffic, so that a
// crash leaves the last wave for the crash report: crash.<product>.net in
// the user folder.
std::u16string getCrashTrafficPath();

// A player's role. It shows connection events and system messages in a
// list of its own, and records the traffic it receives into the crash
// traffic file, which a normal end deletes. Of the clients of one program
// (two players on one computer) only the first records: they would
// otherwise write into the same file.
class GameClient : public Client {
public:
    // Debug key that hides the client's drawing.
    static constexpr int KEY_F2 = 0x3C;
    static constexpr int MESSAGE_LINES = 4;

    GameClient(int gameType, NetManagerLink* netManager, const std::u16string& gameName, double version,
               const std::u16string& playerName);
    // A normal end: the traffic file goes, and the uploads still followed
    // run on without a report.
    ~GameClient() override;

    // Restarts the recording when the game asks for it, then the client's
    // own tick and the message list; reports the uploads that have ended.
    void tick(double time, double dt) override;
    void render() override;
    void onConnect(Node* node) override;
    void onAcceptedAfresh(Node* node) override;
    void onDisconnect(Node* node) override;
    void onFailure(const std::u16string& reason) override;
    void serviceInPacket(Packet& datagram) override;

    void addSystemMessage(const std::u16string& text);
    // An upload sent from this game, whose end the player hears of: once it
    // has ended, report tells of it in this game, and the upload is freed.
    using UploadReport = std::function<void(const HttpRequest& upload, GameController& controller)>;
    void followUpload(std::unique_ptr<HttpRequest> upload, UploadReport report);
    // Whether this client records the program's traffic file.
    bool isRecordingTraffic() const;
    MyRootObject* getGameRoot() const;

    // A child of messageContext.
    MessageViewer* messageViewer;
    // The second player at one computer: it steers with the second set of
    // key bindings and never with the pointer.
    bool bSecondLocalPlayer = false;
    // Where the statistics overlay is drawn.
    float statsX = 0;
    float statsY = 280;
    float statsZ = 0;
    // Not owned; may be null.
    NetManagerLink* netManager;
    // Owned: the screen that holds the message list.
    Context* messageContext;

private:
    struct FollowedUpload {
        std::unique_ptr<HttpRequest> upload;
        UploadReport report;
    };

    void startTrafficRecording();
    void restartTrafficRecording();
    void reportEndedUploads(GameController* controller);

    std::vector<FollowedUpload> followedUploads;
};
