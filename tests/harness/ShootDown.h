#pragma once

#include <vector>

class Enemy;
class NetRole;

// The host's live enemies in the field that players shoot at, in tree
// order: not those still waiting in a group, and neither groups, carriers
// nor bubbles, which go with their members, unless a group has health of
// its own (a boss whose parts are its members).
std::vector<Enemy*> targetsInField(NetRole& host);

// The host shoots every target in the field down at once, as players would,
// inside the play field; the number shot.
int shootDownTargets(NetRole& host);
