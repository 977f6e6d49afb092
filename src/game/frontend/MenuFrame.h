#pragma once

#include <string>

class Quad;

// A frame of the menus: the named skin stretched to a size (a size of 0 or
// less keeps the skin's own), owned by the renderable that draws it.
Quad* makeMenuFrame(const std::u16string& skinName, float width, float height);
// Gives an owned frame another size; 0 or less keeps that side.
void resizeMenuFrame(Quad& frame, float width, float height);
