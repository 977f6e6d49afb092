#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Renderable.h"

class Context;

// A drawable that a menu's keys can reach: it offers anchor points, in
// virtual-screen units, that key navigation moves the pointer to.
class MenuWidget : public Renderable {
public:
    // What getAnchor gives after the last anchor.
    static const Vec3 NO_ANCHOR;

    // The index-th anchor; NO_ANCHOR when there is none.
    virtual Vec3 getAnchor(int index);

    // The screen that holds the widget, however deep it lies.
    Context& screen();
    // A world point of the widget's screen in virtual-screen units.
    Vec3 toVirtual(const Vec3& world);
};
