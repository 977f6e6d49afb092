/*
 * Drives a stack of screens through whole frames, with a fake clock, fake input and a recording
 * graphics device. A test pushes screens, sets flags or presses and calls the fixture's `frame`,
 * which advances the time, ticks the manager and renders. Pushing and finishing only show their
 * effect in a later tick, so many tests need one frame to cause a change and another to see it.
 * Screens report their enters and leaves to one shared log, whose order is what the stack tests
 * compare. The confirmation tests build on the same fixture and start with a box already open over
 * a screen.
 */
#include "engine/app/ContextBlender.h"
#include "engine/app/ContextManager.h"
#include "engine/app/ContextQuestion.h"
#include "engine/base/Language.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/Context.h"
#include "engine/media/ContextInput.h"
#include "engine/media/DrawingFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace {

using ::testing::ElementsAre;

// Input whose presses the test sets for one frame at a time.
class FakeInput : public ContextInput {
public:
    bool wasKeyPressed(int code) override { return keys.contains(code); }
    bool anyContactPressed() override { return bContact; }
    Vec3 pointerPosition() override { return pointer; }
    void releasePointerCapture() override { ++releases; }

    std::set<int> keys;
    bool bContact = false;
    Vec3 pointer;
    int releases = 0;
};

// A screen that writes its enters and leaves into a shared log.
class LoggingScreen : public Context {
public:
    LoggingScreen(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

    void enter(bool bFirstTime) override { log.push_back(name + " enter " + (bFirstTime ? "true" : "false")); }
    void leave(bool bDone) override { log.push_back(name + " leave " + (bDone ? "true" : "false")); }

    // A reference, so the log has to outlive the screen. The fixture declares its log before its
    // screens for that reason.
    std::vector<std::string>& log;
    std::string name;
};

class ContextTest : public DrawingFixture {
protected:
    // The installed input is global. The destructor's body runs before the members go, so the
    // pointer is taken back while `input` still exists.
    ContextTest() { ContextInput::install(&input); }
    ~ContextTest() override { ContextInput::install(nullptr); }

    // One frame of the main loop, `seconds` after the previous one, with the
    // given keys going down in it.
    void frame(double seconds = 0.02, std::set<int> keys = {})
    {
        // The clock moves first, so that the tick already sees the new time. Keys and contact are
        // cleared after rendering and thus last one frame, while the pointer position stays until
        // a test changes it.
        nextFrame(seconds);
        input.keys = std::move(keys);
        manager.tick(0, 0);
        manager.render();
        input.keys.clear();
        input.bContact = false;
    }

    FakeInput input;
    std::vector<std::string> log;
    LoggingScreen a{log, "A"};
    LoggingScreen b{log, "B"};
    // Declared after the screens and so destroyed before them, which lets the manager detach from
    // screens that are still alive.
    ContextManager manager;
};

TEST_F(ContextTest, ScreensAreEnteredAndLeftAsTheyComeOnTopAndGo)
{
    manager.push(&a);
    frame();
    manager.push(&b);
    frame();
    b.bFinished = true;
    frame();
    // Being covered counts as leaving without being done. A gets false on its second enter because
    // it was on top in an earlier tick.
    EXPECT_THAT(log, ElementsAre("A enter true", "A leave false", "B enter true", "B leave true", "A enter false"));
    EXPECT_EQ(b.getParent(), nullptr);
    EXPECT_EQ(manager.getTop(), &a);
    EXPECT_FALSE(manager.bQuit);
}

TEST_F(ContextTest, TwoPushesInOneFrameEnterOnlyTheLast)
{
    manager.push(&a);
    manager.push(&b);
    frame();
    b.bFinished = true;
    frame();
    // A was never on top during a tick, so it has no leave in the log, and its enter after B is
    // popped still counts as the first.
    EXPECT_THAT(log, ElementsAre("B enter true", "B leave true", "A enter true"));
}

TEST_F(ContextTest, EmptyStackQuitsAndDrawsNothing)
{
    frame();
    EXPECT_TRUE(manager.bQuit);
    EXPECT_TRUE(recorder->draws.empty());

    // Reset by hand, so that the second half can show the flag being set again when the last
    // screen is popped.
    manager.bQuit = false;
    manager.push(&a);
    frame();
    a.bFinished = true;
    frame();
    EXPECT_TRUE(manager.bQuit);
}

TEST_F(ContextTest, OwnedScreensAreDeletedWhenPopped)
{
    // Each living screen counts among the engine's objects, so a return to this number proves that
    // the owned one was deleted.
    const int before = oxa.engineObjects.countChildren();
    Context* owned = new Context;
    owned->bOwned = true;
    manager.push(&a);
    manager.push(owned);
    frame();
    owned->bFinished = true;
    frame();
    EXPECT_EQ(oxa.engineObjects.countChildren(), before);
    EXPECT_EQ(manager.getTop(), &a);
}

// A program closed with a confirmation box up: the manager lets go of every
// screen, the owned box too, which the game deletes with the others.
TEST_F(ContextTest, TheManagerLetsGoOfItsScreensWithoutDeletingThem)
{
    const int before = oxa.engineObjects.countChildren();
    auto* owned = new Context;
    owned->bOwned = true;
    {
        // The inner scope destroys the manager while both screens are still on it. Had it deleted
        // the owned one, the checks and the delete below would touch freed memory.
        ContextManager closing;
        closing.push(&a);
        closing.push(owned);
    }
    EXPECT_EQ(a.parent, nullptr);
    EXPECT_EQ(owned->parent, nullptr) << "still there";
    delete owned;
    EXPECT_EQ(oxa.engineObjects.countChildren(), before);
}

TEST_F(ContextTest, ScreenTimeIsCappedThenScaled)
{
    a.timeScale = 0.5;
    manager.push(&a);
    frame(0.1);
    // 0.1 seconds at half speed. The stall below adds min(2.0, 0.5) * 0.5 = 0.25, which makes 0.3
    // in all.
    EXPECT_DOUBLE_EQ(a.time, 0.05);
    // A two-second stall counts as half a second, then the scale.
    frame(2.0);
    EXPECT_DOUBLE_EQ(a.dt, 0.25);
    EXPECT_DOUBLE_EQ(a.time, 0.3);
}

TEST_F(ContextTest, TimeLimitFinishesTheScreenOnceExceeded)
{
    a.timeLimit = 3;
    manager.push(&b);
    manager.push(&a);
    // Six frames of 0.5 add up to exactly the limit of 3, which does not exceed it. The seventh
    // reaches 3.5 and sets the flag, but the screen is popped only in the tick after that.
    for (int i = 0; i < 6; ++i)
        frame(0.5);
    EXPECT_FALSE(a.bFinished);
    frame(0.5);
    EXPECT_TRUE(a.bFinished);
    EXPECT_EQ(manager.getTop(), &a);
    frame(0.5);
    EXPECT_EQ(manager.getTop(), &b);
}

TEST_F(ContextTest, EscapeAndFireCloseTheScreensThatAskForIt)
{
    struct Case {
        bool bEscapeCloses;
        bool bFireCloses;
        std::set<int> keys;
        bool bContact;
        bool bFinished;
    };
    // Each row gives the two flags, the keys and contact of one frame, and whether the screen must
    // finish. The rows with a false result show that Escape and a contact do nothing without their
    // flag, and that key 43 does not count as fire.
    const Case cases[] = {
        {true, false, {ContextManager::KEY_ESCAPE}, false, true},
        {false, false, {ContextManager::KEY_ESCAPE}, false, false},
        {false, true, {42}, false, true},
        {false, true, {320}, false, true},
        {false, true, {}, true, true},
        {false, true, {43}, false, false},
        {false, false, {57}, true, false},
    };
    for (const Case& c : cases) {
        LoggingScreen screen(log, "S");
        screen.bEscapeCloses = c.bEscapeCloses;
        screen.bFireCloses = c.bFireCloses;
        manager.push(&screen);
        // A frame without presses comes first, so that the key meets a screen that has already
        // been entered.
        frame();
        input.bContact = c.bContact;
        frame(0.02, c.keys);
        EXPECT_EQ(screen.bFinished, c.bFinished) << (c.keys.empty() ? 0 : *c.keys.begin());
        // A finished screen would be popped only in the next tick, but this one dies at the end of
        // the loop body. It is taken off by hand, and the manager's note of the entered screen is
        // cleared so that it does not point to a dead object.
        manager.removeChild(&screen);
        manager.enteredScreen = nullptr;
    }
}

// A question that gives its answer in its own tick, as the game's box does
// when one of its buttons was pressed.
class AnsweringQuestion : public ContextQuestion {
public:
    void tickContents(double time, double dt) override
    {
        ContextQuestion::tickContents(time, dt);
        // The base class ticks first, so the choice falls at the end of the box's own tick, before
        // the manager's next one. The default of -1 means no answer yet; 0 is the first button and
        // 1 the second.
        if (answer >= 0)
            choose(answer);
    }

    int answer = -1;
};

class EscapeConfirmationTest : public ContextTest {
protected:
    // A on the stack over B asks for confirmation; Escape was pressed and
    // the box is on top and entered.
    Context& pressEscapeOnA()
    {
        a.bEscapeConfirms = true;
        manager.push(&b);
        manager.push(&a);
        frame();
        // The box is created and pushed within this frame, so a test that wants its own
        // `makeConfirmation` has to set it before calling here.
        frame(0.02, {ContextManager::KEY_ESCAPE});
        EXPECT_FALSE(a.bFinished);
        // One more frame enters the box. The log is cleared after it, so that it holds only what
        // the answer brings about.
        frame();
        log.clear();
        return *manager.getTop();
    }

    AnsweringQuestion& askToLeave()
    {
        manager.makeConfirmation = [](const std::u16string&, const std::u16string&, const std::u16string&,
                                      int* result) -> Context* {
            auto* box = new AnsweringQuestion;
            box->result = result;
            return box;
        };
        // The cast holds because the function set above makes nothing but this type.
        return static_cast<AnsweringQuestion&>(pressEscapeOnA());
    }
};

TEST_F(EscapeConfirmationTest, TheBoxAsksInTheCurrentLanguage)
{
    auto& box = static_cast<ContextQuestion&>(pressEscapeOnA());
    // Had no box opened, the top would still be A, and the reads below would go through a cast to
    // the wrong type.
    ASSERT_NE(&box, static_cast<Context*>(&a));
    EXPECT_EQ(box.message, oxa.language->getText(TextId::CONFIRM));
    EXPECT_EQ(box.firstButton, oxa.language->getText(TextId::YES));
    EXPECT_EQ(box.secondButton, oxa.language->getText(TextId::NO));
    EXPECT_TRUE(box.bOwned);
    EXPECT_EQ(box.result, &manager.confirmResult);
    // Finishes the box without an answer. It is owned, so the pop in the next frame deletes it.
    box.bFinished = true;
    frame();
}

TEST_F(EscapeConfirmationTest, YesPopsTheBoxAndTheScreenInTheNextTick)
{
    askToLeave().answer = 0;
    // In this one frame the box answers, the manager finishes A and sets its result back to -1,
    // ready for another question. Nothing has been popped yet, so the log is still empty.
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a.bFinished);
    EXPECT_EQ(manager.confirmResult, -1);
    frame();
    // Both go in the same tick, so A is not entered again in between. B was covered from the
    // start, hence its first enter.
    EXPECT_THAT(log, ElementsAre("A leave true", "B enter true"));
    EXPECT_EQ(manager.getTop(), &b);
    EXPECT_FALSE(b.bFinished);
}

TEST_F(EscapeConfirmationTest, NoPopsOnlyTheBoxAndEntersTheScreenAgain)
{
    askToLeave().answer = 1;
    frame();
    frame();
    // A was entered before the box came up, so returning to it is not a first time.
    EXPECT_THAT(log, ElementsAre("A enter false"));
    EXPECT_EQ(manager.getTop(), &a);
    EXPECT_FALSE(a.bFinished);
}

TEST_F(EscapeConfirmationTest, TheGameCanAskWithABoxOfItsOwn)
{
    std::u16string asked;
    int* answer = nullptr;
    auto* own = new AnsweringQuestion;
    // The manager passes the address where it expects the answer. Whoever builds the box must hand
    // it on, or the choice never reaches the manager.
    manager.makeConfirmation = [&](const std::u16string& message, const std::u16string&, const std::u16string&,
                                   int* result) -> Context* {
        asked = message;
        answer = result;
        own->result = result;
        return own;
    };
    a.bEscapeConfirms = true;
    manager.push(&b);
    manager.push(&a);
    frame();
    frame(0.02, {ContextManager::KEY_ESCAPE});
    // The box is already on top at the end of the frame in which Escape went down.
    EXPECT_EQ(manager.getTop(), own);
    EXPECT_EQ(asked, oxa.language->getText(TextId::CONFIRM));
    ASSERT_EQ(answer, &manager.confirmResult);
    own->answer = 0;
    frame();
    frame();
    EXPECT_EQ(manager.getTop(), &b) << "a yes finishes the asker";
}

TEST_F(EscapeConfirmationTest, EscapeOnTheBoxClosesOnlyTheBox)
{
    askToLeave();
    // With the box on top, the press goes to it. A beneath neither opens another box nor finishes.
    frame(0.02, {ContextManager::KEY_ESCAPE});
    frame();
    EXPECT_EQ(manager.getTop(), &a);
    EXPECT_FALSE(a.bFinished);
}

TEST_F(ContextTest, FrameRateTextChangesAtMostEightTimesASecond)
{
    std::vector<std::u16string> shown;
    Vec3 at;
    manager.drawFrameRateText = [&](const std::u16string& text, const Vec3& point) {
        // Only changes are kept, so the size of `shown` counts the updates of the text and not the
        // calls, of which there may be one a frame.
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
        at = point;
    };
    manager.bShowFrameRate = true;
    manager.push(&a);
    for (int i = 0; i < 50; ++i) {
        // The rate differs in every frame, so each refresh gives a new text. Fifty frames of 0.02
        // seconds make one second, in which at most eight refreshes fit.
        oxa.framesPerSecond = 50 + i;
        frame(0.02);
    }
    EXPECT_GE(shown.size(), 7u);
    EXPECT_LE(shown.size(), 8u);
    EXPECT_EQ(shown[0], u"50.0");
    // The world's origin is the middle of the 800 x 480 view, so its corner is at (400, 240) and
    // the text's point lies two units inside it.
    EXPECT_EQ(at, Vec3(398, 238, 0));

    a.bHideFPS = true;
    const size_t before = shown.size();
    oxa.framesPerSecond = 1;
    // A whole second is long enough for a refresh to be due, and the rate has changed, so only the
    // flag can keep the text away.
    frame(1.0);
    EXPECT_EQ(shown.size(), before);
}

TEST_F(ContextTest, PointerMapsIntoTheScreensWorld)
{
    const auto expectNear = [](const Vec3& actual, const Vec3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_EQ(actual.z, 0);
    };
    manager.push(&a);
    input.pointer = {400, 240, 0};
    frame();
    expectNear(a.mousePosition, {0, 0, 0});
    // From the middle of the view, 500 - 400 = 100 and 200 - 240 = -40. The previous frame's
    // position was the origin, so the delta has the same values.
    input.pointer = {500, 200, 0};
    frame();
    expectNear(a.mousePosition, {100, -40, 0});
    expectNear(a.mouseDelta, {100, -40, 0});
}

TEST_F(ContextTest, ScreenClearsOnlyWithAColourAndDrawsRectangles)
{
    // Draws one filled rectangle and its outline.
    class RectScreen : public Context {
    public:
        void drawContents() override
        {
            const float rect[4] = {10, 20, 30, 40};
            drawFilledRect(rect, 0xFF112233);
            drawRectOutline(rect, 0xFF445566);
        }
    } screen;
    // The pointer would add a draw of its own and upset the count of two below.
    screen.bShowPointer = false;
    manager.push(&screen);
    frame();
    EXPECT_THAT(recorder->calls, ::testing::Not(::testing::Contains(::testing::StartsWith("clear"))));
    screen.clearColour = 0xFF000080;
    // Only the draws are cleared. The calls held no clear up to here, so one found below must come
    // from the second frame.
    recorder->draws.clear();
    frame();
    EXPECT_THAT(recorder->calls, ::testing::Contains(::testing::StartsWith("clear")));
    ASSERT_EQ(recorder->draws.size(), 2u);
    const auto& fill = recorder->draws[0];
    EXPECT_EQ(fill.factor, 0xFF112233u);
    EXPECT_EQ(fill.texture, 0u);
    // Two triangles. The rectangle is given as left, top, right, bottom, so 30 and 40 are its far
    // edges; the outline has four separate lines of two ends each.
    ASSERT_EQ(fill.vertices.size(), 6u);
    EXPECT_EQ(fill.vertices[1].x, 30);
    EXPECT_EQ(fill.vertices[2].y, 40);
    const auto& outline = recorder->draws[1];
    EXPECT_EQ(outline.primitive, Primitive::LineList);
    EXPECT_EQ(outline.vertices.size(), 8u);
    EXPECT_EQ(outline.factor, 0xFF445566u);
}

TEST_F(ContextTest, ThePointerIsDrawnOverScreensThatShowItWhileTheWindowHasFocus)
{
    manager.push(&a);
    struct Case {
        bool bShowPointer;
        bool bHasFocus;
        bool bDrawn;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        a.bShowPointer = c.bShowPointer;
        oxa.bHasFocus = c.bHasFocus;
        recorder->draws.clear();
        frame();
        const bool bDrawn = std::any_of(recorder->draws.begin(), recorder->draws.end(), [](const auto& draw) {
            // A draws nothing with a texture itself, so a textured draw can only be the pointer.
            return draw.texture != 0;
        });
        EXPECT_EQ(bDrawn, c.bDrawn) << c.bShowPointer << c.bHasFocus;
    }
}

TEST_F(ContextTest, BlenderCameraGlidesThroughItsMovesAfterTheContents)
{
    ContextBlender blender;
    BlendingCamera& camera = *blender.blendingCamera();
    const Vec3 start = camera.position;
    auto* move = new CameraMove(100, 0, start.z);
    move->curve = CURVE_LINEAR;
    camera.queueMove(move);
    manager.push(&blender);
    frame(0.5);
    // The move keeps its default duration. Being half way after 0.5 seconds and at its end after 1
    // shows that this is one second.
    EXPECT_FLOAT_EQ(camera.position.x, 50);
    EXPECT_FLOAT_EQ(camera.target.x, 50);
    frame(0.5);
    EXPECT_EQ(camera.position, Vec3(100, 0, start.z));
}

}  // namespace
