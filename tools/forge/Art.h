#pragma once

#include "Manifest.h"

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

// What a drawer knows about the frame it draws. The Cairo origin is the
// frame's centre, x to the right and y down; drawing is clipped to the frame.
struct Frame {
    int index = 0;
    int count = 1;
    double width = 0;
    double height = 0;
    const ManifestEntry* entry = nullptr;

    // 0 for the first frame, 1 for the last.
    double progress() const { return count > 1 ? double(index) / (count - 1) : 0.0; }
};

struct Art {
    std::function<void(cairo_t*, const Frame&)> draw;
    // Origin adjustment of a frame (pixels, x right, y down), for textures
    // whose manifest line says origin=drawn.
    std::function<std::pair<int, int>(const Frame&)> origin;
};

using ArtTable = std::map<std::string, Art>;

// The drawers of every texture the forge knows, by texture name.
const ArtTable& artTable();

// Families, each adding its drawers to the table.
void addGuiArt(ArtTable& table);
void addBackgroundArt(ArtTable& table);
void addEffectArt(ArtTable& table);
void addPickupArt(ArtTable& table);
void addShipArt(ArtTable& table);
void addEnemyArt(ArtTable& table);
void addBossArt(ArtTable& table);
void addCutsceneArt(ArtTable& table);
void addFlagArt(ArtTable& table);
