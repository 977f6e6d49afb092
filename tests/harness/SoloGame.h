#pragma once

#include "harness/HeadlessGame.h"

class NetRole;
class PlayerInfo;
class PlayerObject;

// A solo game as the menus start one: the application object with the
// profiles and settings of the user folder is made before the host starts.
GameSetup menuSoloGame(int startWave = 0);
// The one player of a solo game on a peer, and that player's ship; null
// until the peer holds them.
PlayerInfo* soloPlayerOf(const NetRole& role);
PlayerObject* soloShipOf(const NetRole& role);
// The ship is in the fight on that peer.
bool soloShipAlive(const NetRole& role);
// The peer plays a scene of a story now: fire released skips it.
bool playsStoryScene(const NetRole& role);
