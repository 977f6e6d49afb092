/*
 * Runs a stack of screens and passes ticks and drawing to the top one, beside separate layers for
 * the pointer and the fader. A tick first pops finished screens, then enters a top that has
 * changed, ticks it and reads its closing keys. Closing a screen therefore means setting
 * bFinished; the removal follows in the next tick. An empty stack sets bQuit.
 */
#include "engine/app/ContextManager.h"

#include "engine/app/ContextQuestion.h"
#include "engine/app/MousePointer.h"
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/ContextInput.h"
#include "engine/media/OxaGraphics.h"

#include <algorithm>

OXA_REGISTER_CLASS_NO_FACTORY(ContextManager, Context);

namespace {

// The frame-rate text changes at most this often.
constexpr double FPS_UPDATE_INTERVAL = 0.125;

}  // namespace

ContextManager::ContextManager()
    : pointerLayer(new Context), mousePointer(new MousePointer), faderLayer(new Context),
      screenFader(new ScreenFader)
{
    pointerLayer->addChild(mousePointer);
    faderLayer->addChild(screenFader);
}

ContextManager::~ContextManager()
{
    delete pointerLayer;
    delete faderLayer;
    // The screens belong to the game, which deletes them.
    while (Context* top = getTop())
        removeChild(top);
}

void ContextManager::push(Context* screen)
{
    // A screen that closed before can be pushed again; with the flag left set, the next tick would
    // pop it at once.
    screen->bFinished = false;
    addChild(screen);
}

OxaBase* ContextManager::pick(int& depth)
{
    Context* top = getTop();
    return top ? top->pick(depth) : nullptr;
}

void ContextManager::tickContents(double time, double dt)
{
    popFinishedScreens();
    Context* top = getTop();
    if (!top) {
        bQuit = true;
        return;
    }
    // Fixed for the rest of the tick: a screen pushed from here on is entered in the next one.
    topScreen = top;
    if (topScreen != enteredScreen)
        enterTopScreen();
    if (top->pointerObject)
        top->pointerObject->tick(time, dt);
    pointerLayer->tickScreen(time, dt);
    faderLayer->tickScreen(time, dt);
    top->tickScreen(time, dt);
    handleClosingKeys(*top);
    applyConfirmation();
}

void ContextManager::applyConfirmation()
{
    if (confirmResult != 0)
        return;
    // The box answered in its tick and finishes itself; the screen that asked
    // lies under it and goes with it in the next tick, box first.
    if (auto* asker = static_cast<Context*>(topScreen->prev))
        asker->bFinished = true;
    // Without the reset, the same 0 would close a further screen in the next tick.
    confirmResult = -1;
}

// Stops at the first unfinished screen, so a finished one beneath it waits until it is uncovered.
void ContextManager::popFinishedScreens()
{
    while (Context* top = getTop()) {
        if (!top->bFinished)
            return;
        removeChild(top);
        top->leave(true);
        ContextInput::current().releasePointerCapture();
        // The popped screen has had its leave(true) and may be destroyed below, so
        // enterTopScreen() must not call leave(false) on it.
        enteredScreen = nullptr;
        if (top->bOwned)
            top->destroy();
    }
}

void ContextManager::enterTopScreen()
{
    if (enteredScreen)
        enteredScreen->leave(false);
    ContextInput::current().releasePointerCapture();
    topScreen->enter(topScreen->bFirstEnter);
    topScreen->bFirstEnter = false;
    // Comes after enter(), so it overrides any target set there.
    screenFader->fadeTarget = 0;
    enteredScreen = topScreen;
}

void ContextManager::handleClosingKeys(Context& top)
{
    ContextInput& input = ContextInput::current();
    if (top.bEscapeCloses && input.wasKeyPressed(KEY_ESCAPE)) {
        if (top.bEscapeConfirms)
            confirmEscape();
        else
            top.bFinished = true;
    }
    if (top.bFireCloses) {
        const bool bFire = std::any_of(fireCodes.begin(), fireCodes.end(),
                                       [&input](int code) { return input.wasKeyPressed(code); });
        if (bFire || input.anyContactPressed())
            top.bFinished = true;
    }
}

// The box answers through the pointer to confirmResult, which applyConfirmation() reads in a later
// tick.
void ContextManager::confirmEscape()
{
    const Language& language = *OXA->language;
    const std::u16string message = language.getText(TextId::CONFIRM);
    const std::u16string yes = language.getText(TextId::YES);
    const std::u16string no = language.getText(TextId::NO);
    Context* box = nullptr;
    if (makeConfirmation) {
        box = makeConfirmation(message, yes, no, &confirmResult);
    } else {
        auto* question = new ContextQuestion;
        question->message = message;
        question->firstButton = yes;
        question->secondButton = no;
        question->result = &confirmResult;
        box = question;
    }
    push(box);
}

void ContextManager::drawContents()
{
    Context* top = getTop();
    if (!top)
        return;
    top->renderScreen();
    // A screen's own pointerObject replaces the shared pointer. The fader is drawn after either,
    // the frame rate last.
    if (top->bShowPointer && OXA->bHasFocus) {
        if (top->pointerObject)
            top->pointerObject->render();
        else
            pointerLayer->renderScreen();
    }
    faderLayer->renderScreen();
    if (!top->bHideFPS && bShowFrameRate)
        drawFrameRate();
}

void ContextManager::drawFrameRate()
{
    const double now = OXA->getTime();
    // With a step of 0.125 seconds the number changes at most eight times a second.
    if (now > nextFPSUpdate) {
        nextFPSUpdate = now + FPS_UPDATE_INTERVAL;
        shownFPS = float(OXA->framesPerSecond);
    }
    if (!drawFrameRateText)
        return;
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    // Two units in from half the size: 800 by 600 gives (398, 298).
    drawFrameRateText(formatString(u"%.1lf", double(shownFPS)),
                      Vec3(float(graphics.virtualWidth / 2 - 2), float(graphics.virtualHeight / 2 - 2), 0));
}
