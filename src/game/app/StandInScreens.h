#pragma once

#include "engine/media/Context.h"

#include <cstdint>
#include <string>

class StandIn;

// Stand-ins for the start-up screens of the front end (see StandIn.h). Each
// shows its class name, so that the start-up order can be seen; each is
// owned by the screen stack and closes on Escape.
class StandInScreen : public Context {
public:
    void drawContents() override;

protected:
    // The name is drawn centred at the height given in virtual units.
    StandInScreen(StandIn& record, float textY, uint32_t textColour = 0xFFFFFFFF);

private:
    std::u16string className;
    float textY;
    uint32_t textColour;
};

class ContextCrashReport : public StandInScreen {
public:
    ContextCrashReport();
};
