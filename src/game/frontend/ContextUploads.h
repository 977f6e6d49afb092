#pragma once

#include "game/frontend/ContextWizardScreen.h"

// The score and career uploads: NEXT builds the signed record, posts it and
// shows the server's reply; NEXT again (now FINISH) closes the screen. After
// a failure the screen is left with CANCEL.
class ContextUpload : public ContextWizardScreen {
public:
    void tickContents(double time, double dt) override;

protected:
    ContextUpload(TextId title, const char16_t* service, const char16_t* recordName, size_t recordSize);

    // Adds the upload's own parts after the standard fields.
    virtual void addParts(HttpRequest& upload) = 0;

private:
    const char16_t* service;
};

class ContextScoreUpload : public ContextUpload {
public:
    ContextScoreUpload();

protected:
    void addParts(HttpRequest& upload) override;
};

class ContextCareerUpload : public ContextUpload {
public:
    ContextCareerUpload();

protected:
    // Also saves the profile file now and posts the file as it lies on disk.
    void addParts(HttpRequest& upload) override;
};
