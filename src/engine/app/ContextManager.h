#pragma once

#include "engine/media/Context.h"

#include <array>
#include <functional>
#include <string>

// The screen stack and the root that the main loop ticks and draws: its
// children are the screens, the last one on top; only the top is ticked,
// drawn and given pointer input. It enters and leaves screens as they come
// on top and go, pops finished ones, closes screens on Escape (asking first
// when a screen wants it) or on a fire press, and shows the frame rate. When
// the stack runs empty it sets bQuit, which ends the program.
//
// The screens belong to whoever pushed them, except the owned ones, which
// the manager deletes when it pops them.
class MousePointer;
class ScreenFader;

class ContextManager : public Context {
public:
    OXA_DECLARE_CLASS()

    static constexpr int KEY_ESCAPE = 1;

    // Ends the program when the pointer texture "mousePointer" is not
    // registered.
    ContextManager();
    // Deletes its layers and lets go of the screens without deleting them,
    // owned ones included.
    ~ContextManager() override;

    // The new top, entered at the next tick.
    void push(Context* screen);
    // The top screen's pick; the screens below take no pointer input.
    OxaBase* pick(int& depth) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    Context* getTop() const { return static_cast<Context*>(lastChild); }

    bool bQuit = false;
    // Plain screens holding the mouse pointer and the screen fader, each its
    // layer's only child.
    Context* pointerLayer;
    MousePointer* mousePointer;
    Context* faderLayer;
    ScreenFader* screenFader;
    Context* enteredScreen = nullptr;
    Context* topScreen = nullptr;
    float shownFPS = 0;
    double nextFPSUpdate = 0;
    // The answer of the Escape confirmation: -1 none, 0 yes, 1 no.
    int confirmResult = -1;

    // What the game's configuration gives: the fire key of each player and
    // the fire pad button of each player (input codes), and whether the frame
    // rate is shown.
    std::array<int, 4> fireCodes{57, 42, 272, 320};
    bool bShowFrameRate = false;
    // Draws the frame-rate text right-aligned at a point of the manager's
    // view; the game hands in its small font here.
    std::function<void(const std::u16string& text, const Vec3& at)> drawFrameRateText;
    // Builds the Escape confirmation from its message, its yes and no texts
    // and the answer's int; the game hands in its own message box here. Left
    // empty, the manager asks with a plain ContextQuestion.
    std::function<Context*(const std::u16string& message, const std::u16string& yes, const std::u16string& no,
                           int* result)>
        makeConfirmation;

private:
    void popFinishedScreens();
    void enterTopScreen();
    void handleClosingKeys(Context& top);
    void confirmEscape();
    void applyConfirmation();
    void drawFrameRate();
};
