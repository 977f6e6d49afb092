#pragma once

class Renderable;

// Whether the player asked for High detail; without a game (tools, tests
// of the engine) effects take Low.
bool isHighDetail();
// The colour's top byte, clamped to 0 to 255.
void setAlpha(Renderable& renderable, float alpha);
