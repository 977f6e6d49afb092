#pragma once

#include "engine/media/Renderable.h"

class Texture;

// The default mouse pointer: follows the pointer in the screen being ticked
// and, while a pointer contact is held, runs through the frames of its
// texture (the skins of "mousePointer"), and back when released.
class MousePointer : public Renderable {
public:
    // The press runs through all frames in an eighth of a second.
    static constexpr float PRESS_SPEED = 8;

    // Ends the program when "mousePointer" is not registered.
    MousePointer();

    void tick(double time, double dt) override;

    Texture* pointerTexture = nullptr;
    // 0 released ... 1 pressed.
    float pressBlend = 0;

private:
    void showSkin(int index);
};
