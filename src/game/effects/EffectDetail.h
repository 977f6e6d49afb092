#pragma once

// Whether the player asked for High detail; without a game (tools, tests
// of the engine) effects take Low.
bool isHighDetail();
