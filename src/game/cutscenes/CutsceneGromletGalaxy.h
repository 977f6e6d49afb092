#pragma once

#include <utility>

class CutsceneLayerSprite;
class OxaBase;

// The stage of the gromlets' home galaxy, shared by the scenes that play
// there: its two suns, the swarms of gromlet puppets and the egg cannon.
namespace gromletGalaxy {

// A swarm: puppets on a disc that narrows from the first to the last, each
// larger than the one before.
struct Swarm {
    int count;
    float centreX;
    float centreY;
    float outerRadius;
    float radiusShrink;
    float firstScale;
    float scaleGrowth;
};

constexpr Swarm SWARM_A{75, 1550, 200, 200, 180, 0.4f, 0.4f};
constexpr Swarm SWARM_B{100, 1950, 100, 250, 225, 0.7f, 0.3f};

void addSuns(OxaBase& stage);
// With varied approach speeds, some puppets close in faster than others.
void addSwarm(OxaBase& parent, const Swarm& swarm, bool bVariedApproach);
// The back and the front layer of a cannon picture at a point; whatever
// flies between them flies inside the cannon.
std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> addCannon(OxaBase& stage, const char16_t* frameSet, float x);
void placeCannon(std::pair<CutsceneLayerSprite*, CutsceneLayerSprite*> cannon, float x, float y);

}  // namespace gromletGalaxy
