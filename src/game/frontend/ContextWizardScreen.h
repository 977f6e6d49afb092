#pragma once

#include "engine/base/TextId.h"
#include "game/menu/ContextMenu.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class HttpRequest;
class MenuButton;
class MessageViewer;

// The base of the wizard screens and of those that post to the maker's web
// services: a title, a message viewer, CANCEL and NEXT, and at most one
// request that the screen owns. Each frame the request's outcome is shown
// once; a request still running when the screen goes runs on to its end.
class ContextWizardScreen : public ContextMenu {
public:
    enum Outcome { PENDING, SUCCEEDED, FAILED };

    ~ContextWizardScreen() override;

    MessageViewer* messages;
    MenuButton* cancelButton;
    MenuButton* nextButton;
    std::unique_ptr<HttpRequest> request;

protected:
    // Without a title when none is given.
    explicit ContextWizardScreen(std::optional<TextId> title);

    void addText(TextId id);
    // A finished request's outcome, reported once.
    Outcome takeOutcome();
    // The failed request's text, CHECKCONNECTION and the last line.
    void showFailure(TextId last);
    // Shows an upload's outcome: on failure the request's text, then
    // CHECKCONNECTION and FAILED; on success CONNECTED, the reply line by
    // line and DONEDOT, and NEXT comes back as FINISH.
    void showUploadOutcome(Outcome outcome);
    // Each line of the reply, as the text drawer can take it.
    void showReplyLines();
    // Starts the request and keeps it.
    void startRequest(std::unique_ptr<HttpRequest> started);

private:
    bool bOutcomeShown = false;
};
