/*
 * Collects a typed comment over the running game and uploads it as a picture together with the
 * recorded network traffic. Each tick looks at the two buttons and at one typed character, and an
 * accepted character changes the comment and rebuilds its labels. Sending saves the screenshot and
 * ends the recording, reads both files back into memory, starts the request and asks the
 * controller to record again. The request then passes to the client, which reports the outcome, or
 * is left to finish alone.
 */
#include "game/frontend/OverlayFeedback.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Sound.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/NetRole.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/records/HttpRequest.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuPanel.h"

OXA_REGISTER_CLASS_ID(OverlayFeedback, OverlayFeedback::CLASS_ID, ContextOverlay);

namespace {

constexpr char16_t BACKSPACE = 8;
constexpr char16_t CURSOR = u'_';
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr int LEFT_EDGE = 2;
constexpr int MESSENGER = 3;
constexpr float MESSAGE_SECONDS = 2.0f;

// 0x21 to 0x5F, the apostrophe where the grave accent would stand, 0x61 to
// 0x7D, then the space: no grave accent, no tilde, nothing beyond ASCII.
const std::u16string ALLOWED = [] {
    std::u16string allowed;
    for (char16_t c = 0x21; c <= 0x5F; ++c)
        allowed += c;
    allowed += u'\'';
    for (char16_t c = 0x61; c <= 0x7D; ++c)
        allowed += c;
    allowed += u' ';
    return allowed;
}();

// On this peer only: the comment is this player's own.
void reportUpload(const HttpRequest& upload, GameController& controller)
{
    const std::u16string text =
        upload.getState() == HttpRequest::DONE ? u"Thank you!" : u"Sending failed: " + upload.getResultText();
    // A failure text can be long, so it is cut to the length a message may have.
    controller.local_setMessage(MESSENGER, 0, text.substr(0, GameController::MAX_MESSAGE), MESSAGE_SECONDS);
}

// Null outside a running game.
GameController* currentController()
{
    return THEROLE ? GameController::current() : nullptr;
}

Sound* popSound()
{
    return static_cast<Sound*>(OXA->resourceManager->find(true, u"pop"));
}

MemoryBuffer readFromDisk(const std::u16string& path)
{
    // The override is switched on just for this read and then put back, as the file manager is
    // shared. A missing file gives an empty buffer.
    FileManager& files = *OXA->fileManager;
    const bool bWasOverriding = files.bDiskOverride;
    files.bDiskOverride = true;
    MemoryBuffer bytes;
    if (files.fileExistsDisk(path))
        files.readAll(path, bytes);
    files.bDiskOverride = bWasOverriding;
    return bytes;
}

}  // namespace

OverlayFeedback::OverlayFeedback()
{
    minimumAge = 0.1;
    // Without game data the widget pointers stay null, and the tick tests for that.
    if (GLOBAL && GLOBAL->hasGameData())
        buildWidgets();
}

void OverlayFeedback::buildWidgets()
{
    panel = new MenuPanel({0, 150, 0}, 700, 300, false, u"Type in your comment here:");
    addChild(panel);
    textBox = new OxaBase;
    addChild(textBox);
    sendButton = new MenuButton({-150, 50, 0}, u"Send comment", u"");
    addChild(sendButton);
    cancelButton = new MenuButton({150, 50, 0}, u"\u0002 Cancel", u"");
    addChild(cancelButton);
    // Read every frame while the overlay lives: no peer's deletion may end
    // them before it.
    objectParts::hold(*this, {panel, textBox, sendButton, cancelButton});
}

OverlayFeedback::~OverlayFeedback() = default;

bool OverlayFeedback::isAllowed(char16_t character)
{
    return ALLOWED.find(character) != std::u16string::npos;
}

void OverlayFeedback::tickContents(double time, double dt)
{
    ContextOverlay::tickContents(time, dt);
    // The widgets are built together or not at all, so this one test covers the cancel button and
    // the text box too.
    if (!sendButton)
        return;
    if (sendButton->wasActivated()) {
        send();
        bFinished = true;
    }
    if (cancelButton->wasActivated())
        bFinished = true;
    // Zero means that nothing was typed.
    if (OXA->input && OXA->input->character)
        type(OXA->input->character);
}

void OverlayFeedback::type(char16_t character)
{
    if (character == BACKSPACE) {
        if (comment.empty())
            return;
        // Deleting sounds at half the frequency of typing; on an empty comment it does nothing and
        // stays silent.
        popSound()->playAtFrequency(0.5f);
        comment.pop_back();
    } else {
        // Other control characters and letters beyond ASCII are dropped here without a sound.
        if (!isAllowed(character))
            return;
        popSound()->play();
        comment += character;
    }
    rebuildText();
}

void OverlayFeedback::rebuildText()
{
    textBox->deleteAllChildren();
    FontQuad* font = GLOBAL->fontSmall;
    // The cursor is added only for display and never enters the comment, but it wraps with the
    // text.
    const TextBlock block(font, float(TEXT_WIDTH), -1, comment + CURSOR, TextDirection::LEFT_TO_RIGHT);
    float y = TEXT_TOP;
    for (auto* line = block.firstLine(); line; line = static_cast<TextLine*>(line->next)) {
        // Lines start at the left edge of a centred block: -600 / 2 = -300.
        float x = -TEXT_WIDTH / 2.0f;
        for (auto* segment = line->firstSegment(); segment; segment = static_cast<TextLineSegment*>(segment->next)) {
            // Only text in the default colour turns white; a segment with a colour of its own
            // keeps it.
            const uint32_t colour = segment->colour == DEFAULT_TEXT_COLOUR ? WHITE : segment->colour;
            auto* label = new TextLabel(x, y, 0, segment->text, font, colour);
            label->printFlags = LEFT_EDGE;
            label->bShadow = false;
            textBox->addChild(label);
            x += segment->width;
        }
        // The line height is cut to a whole number, so 18.7 moves the next line down by 18.
        y -= float(int(block.lineHeight));
    }
}

// The comment is not added to the request as text: the screenshot is what carries it, so the
// overlay must still be open when this runs.
void OverlayFeedback::send()
{
    GameController* controller = currentController();
    const int32_t wave = controller ? controller->waveIndex : 0;
    // Names both uploaded files; the wave has at least three digits, so wave 7 begins the id with
    // "W007".
    const std::u16string id = formatString(u"W%03d.%s.%s", wave, getGameID(), GAME_VERSION);
    const std::u16string screenshotName = id + u".betacomment.jpg";
    const std::u16string trafficName = id + u".net";
    const std::u16string screenshotPath = getUserFolder() + screenshotName;
    OXA->pOxaGraphics->saveScreenshot(nullptr, screenshotPath);
    // Ends the recording before its file is read below, so that the read does not meet a file
    // still being written.
    if (auto* role = dynamic_cast<NetRole*>(THEROLE))
        role->netRecorder.reset();

    const MemoryBuffer screenshot = readFromDisk(screenshotPath);
    const MemoryBuffer traffic = readFromDisk(getNetTrafficFilePath());
    const std::u16string installId = formatString(u"%08x", GLOBAL->configuration.installationId);
    const std::string installBytes = wideToUtf8(installId);

    auto upload = makeWebServiceRequest(u"betacommentupload.php");
    upload->addStandardFields();
    upload->addPart(u"id", u"", installBytes.data(), installBytes.size());
    // A file that could not be read still goes out as an empty part.
    upload->addPart(u"screenshot", screenshotName, screenshot.data(), screenshot.size());
    upload->addPart(u"netTraffic", trafficName, traffic.data(), traffic.size());
    upload->start();
    // The recorder was dropped above, so the running game is told to start a new one.
    if (controller)
        controller->bRestartRecording = true;
    // Ownership of the request moves on in both branches, since this overlay closes before the
    // upload ends.
    if (auto* client = dynamic_cast<GameClient*>(THEROLE))
        client->followUpload(std::move(upload), reportUpload);
    else
        HttpRequest::letFinish(std::move(upload));
}

void OverlayFeedback::drawContents()
{
    // Drawn from back to front: the game, the overlay's widgets, then the pointer on top of both.
    if (GameController* controller = currentController())
        controller->render();
    Context::drawContents();
    if (GLOBAL && GLOBAL->contextManager)
        GLOBAL->contextManager->pointerLayer->render();
}
