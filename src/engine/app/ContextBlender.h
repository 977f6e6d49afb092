#pragma once

#include "engine/media/Context.h"

class BlendingCamera;

// A screen whose camera glides through queued moves; cutscenes, starfield
// layers and the menu background derive from it.
class ContextBlender : public Context {
public:
    OXA_DECLARE_CLASS()

    ContextBlender();

    BlendingCamera* blendingCamera() const;
};
