#pragma once

#include "engine/media/Skin.h"

#include <vector>

class Quad;

// A region of an image too large for one texture: quads on several tile
// textures joined into one picture. The quads belong to their tiles.
class TiledSkin : public Skin {
public:
    // Answers the record of a plain skin.
    TiledSkin(int columns, int rows);

    void draw(Renderable* renderable) override;
    // Places the quads side by side, row by row from the top left, centred
    // on the origin.
    void layout();

    int columns;
    int rows;
    int count;
    std::vector<Quad*> quads;
};
