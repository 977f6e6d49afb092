#pragma once

#include "engine/media/Renderable.h"

// The visible beam of a player's weapon, placed at the gun by its outlet
// and reshaped every frame; the outlet does the hit tests. Each beam gives
// a and b its own meaning.
class WeaponBeam : public Renderable {
public:
    virtual void setLength(float length, float a, bool b) = 0;
};
