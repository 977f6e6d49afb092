#pragma once

class Bullet;

// Host: the shot hits the first ship within its reach beyond the ship's
// circles; true when it is out of view. Clients test nothing.
bool serverHitShips(Bullet& shot, float reach);
