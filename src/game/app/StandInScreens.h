#pragma once

#include "engine/media/Context.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The main menu: Escape here empties the stack and ends the program.
class ContextMainGame : public StandInScreen {
public:
    ContextMainGame();

    // Each time it comes on top the user files are saved.
    void enter(bool bFirst) override;
};

class ContextIntroText : public StandInScreen {
public:
    ContextIntroText();
};

// Finishes by itself after its time, or on a fire press.
class ContextLogoSplash : public StandInScreen {
public:
    static constexpr double SHOWN_SECONDS = 3.5;

    ContextLogoSplash();
};

class ContextCrashReport : public StandInScreen {
public:
    ContextCrashReport();
};

// Closing it chooses English when no language was chosen yet.
class ContextLanguageSelect : public StandInScreen {
public:
    ContextLanguageSelect();

    void leave(bool bFinished) override;

    // The first available language whose ISO code is the system's, else 0.
    static int autodetectLanguage();
    // The frame of the language's flag in "languageFlags"; the number of
    // flags for a code that has none.
    static int isoCode2skinIndex(std::u16string_view isoCode);
};
