/*
 * Runs the client's end of a game session on top of the engine's Client: it shows connection
 * events and failures as corner messages, records the traffic to a file and sees uploads through
 * to their end. The messages have their own context, ticked and drawn here, so they do not depend
 * on a root object. One client at a time holds the traffic file: it claims the file on connecting,
 * may start it afresh later, and gives it up and removes it when destroyed. Each tick handles a
 * requested restart first, then the base client, the messages and the ended uploads.
 */
#include "game/core/GameClient.h"

#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "game/records/Global.h"
#include "game/records/HttpRequest.h"
#include "game/core/GameController.h"
#include "game/core/MessageViewer.h"
#include "game/core/MyRootObject.h"
#include "game/effects/TextLine.h"
#include "game/core/GameRoles.h"
#include "game/core/NetManagerLink.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The one client of the program that writes the traffic file, or null.
const GameClient* trafficRecorder = nullptr;

const char16_t* text(TextId id)
{
    return OXA_NET->language->getText(id);
}

constexpr double SYSTEM_MESSAGE_FADE = 4.0;
constexpr int BOTTOM_RIGHT = 0x28;
constexpr int BOTTOM_LEFT = 0x22;

// System messages gather in the bottom corner on the reading side's far end,
// newest at the bottom, and fade a few seconds after the last one.
void placeSystemMessages(MessageViewer& viewer)
{
    const auto& graphics = *OXA_MEDIA->pOxaGraphics;
    const bool bRightToLeft = isRightToLeft();
    const float halfWidth = float(graphics.virtualWidth) / 2;
    // The origin is the middle of the screen: at 800 by 600 the viewer stands at (400, -300), or
    // at (-400, -300) for right-to-left languages.
    viewer.position = {bRightToLeft ? -halfWidth : halfWidth, -float(graphics.virtualHeight) / 2, 0};
    viewer.printFlags = bRightToLeft ? BOTTOM_LEFT : BOTTOM_RIGHT;
    viewer.bGrowUp = true;
    viewer.bDimOlder = true;
    viewer.fadeTime = SYSTEM_MESSAGE_FADE;
    viewer.font = GLOBAL ? GLOBAL->fontSmall : nullptr;
    // The step is negative because y runs upwards; without a font the viewer keeps the step it
    // has.
    if (viewer.font)
        viewer.lineStep = -float(viewer.font->fontHeightScaled);
}

}  // namespace

std::u16string getCrashTrafficPath()
{
    return getUserFolder() + u"crash." + getGameID() + u".net";
}

GameClient::GameClient(int gameType, NetManagerLink* netManager, const std::u16string& gameName, double version,
                       const std::u16string& playerName)
    : Client(gameType, gameName, version, playerName, GameRoles::tickPeriod(gameType)),
      messageViewer(new MessageViewer(MESSAGE_LINES)), netManager(netManager), messageContext(new Context)
{
    // Players on one computer see the game's own notices; connection
    // events would only distract.
    messageViewer->bHidden = gameType == GAME_LOCAL || gameType == GAME_TWO_PLAYERS;
    placeSystemMessages(*messageViewer);
    messageContext->addChild(messageViewer);
}

GameClient::~GameClient()
{
    // Uploads still listed are handed on to finish without this client; their reports are dropped.
    for (FollowedUpload& followed : followedUploads)
        HttpRequest::letFinish(std::move(followed.upload));
    delete messageContext;
    // The recorder goes before its file is removed, as some systems refuse to delete an open file.
    netRecorder.reset();
    if (!isRecordingTraffic())
        return;
    trafficRecorder = nullptr;
    // With an error code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove(wideToUtf8(getCrashTrafficPath()), ignored);
}

bool GameClient::isRecordingTraffic() const
{
    return trafficRecorder == this;
}

MyRootObject* GameClient::getGameRoot() const
{
    return dynamic_cast<MyRootObject*>(root);
}

void GameClient::startTrafficRecording()
{
    // The first client to connect keeps the file until it is destroyed; a second one leaves it
    // alone, while a reconnect of the holder starts it again.
    if (trafficRecorder && !isRecordingTraffic())
        return;
    trafficRecorder = this;
    startRecording(getCrashTrafficPath());
}

// A recording of another file started on this client (a replay check's) has
// taken the traffic file's place; starting the traffic file afresh would cut
// that recording short.
void GameClient::restartTrafficRecording()
{
    if (isRecordingTraffic() && (!netRecorder || netRecorder->fileName == getCrashTrafficPath()))
        startRecording(getCrashTrafficPath());
}

void GameClient::tick(double time, double dt)
{
    GameController* controller = getGameRoot() ? getGameRoot()->gameController : nullptr;
    if (controller && controller->bRestartRecording) {
        // The request is used up even if this client does not hold the traffic file.
        controller->bRestartRecording = false;
        restartTrafficRecording();
    }
    Client::tick(time, dt);
    messageContext->tick(time, dt);
    // The controller is looked up again because the base tick may have changed the root.
    reportEndedUploads(getGameRoot() ? getGameRoot()->gameController : nullptr);
}

void GameClient::followUpload(std::unique_ptr<HttpRequest> upload, UploadReport report)
{
    followedUploads.push_back({std::move(upload), std::move(report)});
}

void GameClient::reportEndedUploads(GameController* controller)
{
    // An ended upload leaves the list whether it succeeded or not, and its report runs at most
    // once: without a controller it is dropped unreported. A report must not follow a new upload,
    // since the list is being changed around it.
    std::erase_if(followedUploads, [controller](const FollowedUpload& followed) {
        if (followed.upload->getState() == HttpRequest::RUNNING)
            return false;
        if (controller)
            followed.report(*followed.upload, *controller);
        return true;
    });
}

void GameClient::render()
{
    if (GameRoles::isDebugKeyDown(KEY_F2))
        return;
    NetRole::render();
    if (bHeadless)
        return;
    if (root)
        GameRoles::drawStatistics(*this, statsX, statsY, statsZ);
    // Drawn last, so the messages lie over the game, and also while there is no root yet.
    messageContext->render();
}

void GameClient::onConnect(Node* node)
{
    startTrafficRecording();
    addSystemMessage(formatString(text(TextId::CONNECTEDTO), node->address.toString()));
}

// The recording names the client by its id, which the new accept changed.
void GameClient::onAcceptedAfresh(Node*)
{
    restartTrafficRecording();
}

void GameClient::onDisconnect(Node* node)
{
    Client::onDisconnect(node);
    addSystemMessage(formatString(text(TextId::DISCONNECTEDFROM), node->address.toString()));
}

void GameClient::onFailure(const std::u16string& reason)
{
    // The player sees the reason as drawableText returns it; the link, which may be null, gets it
    // unaltered.
    addSystemMessage(drawableText(reason));
    if (netManager)
        netManager->addMessage(formatString(u"%s failure: %s", u"CLIENT", reason));
}

void GameClient::serviceInPacket(Packet& datagram)
{
    GameRoles::routeDatagram(*this, netManager, datagram);
}

void GameClient::addSystemMessage(const std::u16string& line)
{
    messageViewer->addMessage(line);
}
