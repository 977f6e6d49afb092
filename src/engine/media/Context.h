#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <cstdint>

class Camera;

// A screen: an engine object with its own clock, time scale, camera and
// clear colour. Menus, the loading screen, the game, overlays and cutscenes
// are screens; the screen manager ticks and draws the one on top. A screen
// takes its step from the engine's frame time, not from its caller, unless
// it plays a game's frames (bGameClock).
class Context : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    Context();
    // Deletes the camera; the pre-, post- and pointer objects are not owned.
    ~Context() override;

    void tick(double time, double dt) override;
    void render() override;

    // What the manager calls on a screen.
    virtual void tickScreen(double time, double dt) { tick(time, dt); }
    virtual void renderScreen() { render(); }
    // The hooks a screen implements.
    virtual void enter(bool) {}
    virtual void leave(bool) {}
    virtual void tickContents(double time, double dt) { OxaBase::tick(time, dt); }
    virtual void drawContents() { OxaBase::render(); }

    // Maps the pointer into the screen's world at the camera's target depth;
    // screens call it again after moving their camera.
    void updateMousePosition();

    // Axis-aligned rectangles x0, y0, x1, y1 in the current view, in one
    // colour, untextured.
    static void drawFilledRect(const float rect[4], uint32_t argb);
    static void drawRectOutline(const float rect[4], uint32_t argb);

    bool bFinished = false;
    // The manager deletes the screen when it pops it.
    bool bOwned = false;
    bool bEscapeCloses = true;
    bool bFireCloses = false;
    bool bEscapeConfirms = false;
    bool bShowPointer = true;
    bool bHideFPS = false;
    // Seconds of screen time after which the screen finishes; 0 for none.
    double timeLimit = 0;
    // ARGB the screen clears to before it draws; 0 clears nothing.
    uint32_t clearColour = 0;
    OxaBase* preObject = nullptr;
    OxaBase* postObject = nullptr;
    OxaBase* pointerObject = nullptr;
    double time = 0;
    double dt = 0;
    double timeScale = 1.0;
    // The screen runs on the clock its caller passes: a game's screen ticks
    // by the frames every peer plays, whatever this computer's frame took.
    // The screens inside such a screen do so, too.
    bool bGameClock = false;
    Vec3 mousePosition;
    Vec3 previousMousePosition;
    Vec3 mouseDelta;
    Camera* camera = nullptr;
    bool bFirstEnter = true;
};
