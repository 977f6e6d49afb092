#pragma once

class Renderable;
class Texture;

// A looping animation through the frames of one sheet.

// The phase moved on by the step, brought back into [0, 1).
float advanceSheetPhase(float phase, float step);
// The object shows the sheet's frame of the phase, when the sheet has it.
void showSheetFrame(Renderable& object, const Texture* sheet, float phase);
