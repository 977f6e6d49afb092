/*
 * Gives the wizard screens their common frame and carries one web request from start to reported
 * outcome. A subclass hands a request to startRequest, then asks takeOutcome on its ticks and
 * passes the answer to the show methods, which write to the message viewer. bOutcomeShown links
 * the two ends: starting a request clears it and reporting the outcome sets it.
 */
#include "game/frontend/ContextWizardScreen.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"
#include "game/records/Global.h"
#include "game/records/HttpRequest.h"
#include "game/core/MessageViewer.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuButton.h"
#include "game/frontend/MenuScreenParts.h"

namespace {

constexpr float MESSAGES_BELOW_TITLE = 70;
constexpr int MESSAGE_LINES = 12;
constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr float SIDE_BUTTON_INSET = 80;

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

}  // namespace

// Without a title the messages keep the same place below the top. CANCEL and NEXT mirror each
// other: a layoutRight of 300 puts them at -220 and 220.
ContextWizardScreen::ContextWizardScreen(std::optional<TextId> title)
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    if (title)
        MenuScreenParts::addTitle(*this, *title);
    messages = new MessageViewer(MESSAGE_LINES);
    messages->position = {0, float(layoutTop) - MESSAGES_BELOW_TITLE, 0};
    addChild(messages);
    const float bottom = float(-layoutTop);
    const float side = float(layoutRight) - SIDE_BUTTON_INSET;
    cancelButton = new MenuBackButton({-side, bottom, 0}, text(TextId::CANCEL), u"");
    cancelButton->setWidth(SIDE_BUTTON_WIDTH);
    addItem(cancelButton);
    nextButton = new MenuButton({side, bottom, 0}, text(TextId::NEXT), u"");
    nextButton->setWidth(SIDE_BUTTON_WIDTH);
    addItem(nextButton, true);
}

// An upload the player has started is not cut short by leaving its screen.
ContextWizardScreen::~ContextWizardScreen()
{
    // The request is moved out because the member would otherwise delete it along with the screen.
    // The pointer is null if nothing was ever started, and letFinish is called then too.
    HttpRequest::letFinish(std::move(request));
}

void ContextWizardScreen::addText(TextId id)
{
    messages->addMessage(text(id));
}

// An earlier request still held is destroyed by the assignment. The flag is cleared so that the
// new request's outcome is reported as well.
void ContextWizardScreen::startRequest(std::unique_ptr<HttpRequest> started)
{
    request = std::move(started);
    bOutcomeShown = false;
    request->start();
}

// PENDING stands for three cases: no request, one still running, and one whose outcome was already
// handed out. A caller that polls on each tick thus shows its messages once.
ContextWizardScreen::Outcome ContextWizardScreen::takeOutcome()
{
    if (!request || bOutcomeShown)
        return PENDING;
    switch (request->getState()) {
    case HttpRequest::FAILED:
        bOutcomeShown = true;
        return FAILED;
    case HttpRequest::DONE:
        bOutcomeShown = true;
        return SUCCEEDED;
    default:
        return PENDING;
    }
}

// Reads the request, so call it only after takeOutcome has returned FAILED, which implies that
// there is one.
void ContextWizardScreen::showFailure(TextId last)
{
    messages->addMessage(request->getResultText());
    addText(TextId::CHECKCONNECTION);
    addText(last);
}

// PENDING does nothing, which lets a screen call this on each tick. A failure leaves NEXT as it
// is, so a screen that disabled it on sending keeps it disabled.
void ContextWizardScreen::showUploadOutcome(Outcome outcome)
{
    if (outcome == FAILED) {
        showFailure(TextId::FAILED);
    } else if (outcome == SUCCEEDED) {
        addText(TextId::CONNECTED);
        showReplyLines();
        addText(TextId::DONEDOT);
        nextButton->caption = text(TextId::FINISH);
        nextButton->bDisabled = false;
    }
}

void ContextWizardScreen::showReplyLines()
{
    const std::vector<uint8_t>& reply = request->getReply();
    // The reply is raw bytes without a closing zero, so the view takes its length from the vector.
    // The text is converted from UTF-8 as a whole before it is split into lines.
    const std::u16string replyText =
        utf8ToWide(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()));
    for (const std::u16string& line : splitLines(replyText))
        messages->addMessage(drawableText(line));
}
