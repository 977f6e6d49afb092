#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

class OxaInput;

// One press of the left mouse button or one finger on a touch screen, from
// the press to the release. Its states: new until its press frame, pressed
// for one frame, held, released for one frame; the tick after that destroys
// it. Positions without "virtual" are window client pixels.
class PointerContact : public OxaBase {
public:
    enum State { NEW = 0, PRESSED = 1, HELD = 2, RELEASED = 3 };

    // Moving further than this from the press point while held is a drag.
    static constexpr float DRAG_DISTANCE = 20;

    // The builder sets the times, the positions and the press data.
    explicit PointerContact(const OxaInput& input);

    void tick(double time, double dt) override;
    void onStateChange() override;

    int contactId;
    Vec3 startPosition;
    Vec3 position;
    Vec3 previousPosition;
    Vec3 virtualStartPosition;
    Vec3 virtualPosition;
    Vec3 delta;
    // Virtual-screen units per second.
    Vec3 velocity;
    double time = 0;
    double previousTime = 0;
    // The object that claimed the contact; set by game code.
    OxaBase* owner = nullptr;
    // Set by game code: the player's touch controls use 1 to 4.
    int role = 0;
    // The system's touch-point id; 0 for the mouse; -1 once released and for
    // taps.
    int touchId = -1;
    int pressFrame = -1;
    int releaseFrame = -1;
    int moveFrame = -1;
    bool pressed = false;
    bool released = false;
    bool down = false;
    bool clicked = false;
    bool dragged = false;

private:
    void updateVelocity(int frame);
    bool isReleaseDue(int frame) const { return releaseFrame >= 0 && releaseFrame <= frame; }

    const OxaInput& input;
};
