#pragma once

class Renderable;

// Whether the player asked for High detail; without a game (tools, tests
// of the engine) effects take Low.
bool isHighDetail();
// A look, not game state: a draw of the engine's own generator in [0, 1).
float visualRandom();
// The colour's top byte, clamped to 0 to 255.
void setAlpha(Renderable& renderable, float alpha);
