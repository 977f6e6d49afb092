#pragma once

#include "game/frontend/ContextWizardScreen.h"

class MenuButton;

// Offered at start-up when the last run left crash files: posts every one
// that exists to the crash-report service. However the screen closes (after
// the upload, a failed one, Escape, CANCEL or the end of the program), the
// files go once the network is set up, so that one crash is offered once;
// while it is not set up they stay and are offered again at the next start.
// An upload still running when the screen closes runs on: the files go if
// it gets through, unless something has rewritten them since, and stay to
// be offered again if it fails.
class ContextCrashReport : public ContextWizardScreen {
public:
    ContextCrashReport();
    ~ContextCrashReport() override;

    void enter(bool bFirst) override;
    void tickContents(double time, double dt) override;

    // Null once the network is configured when the screen is made.
    MenuButton* networkWizardButton = nullptr;

private:
    void startUpload();
};
