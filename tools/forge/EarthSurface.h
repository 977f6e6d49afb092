#pragma once

#include "Paint.h"

#include <vector>

// The colours of the Earth's surface (deep and shallow sea, green and dry
// land, ice, inked shores) on an equirectangular raster of the real
// coastlines: longitude -180 at the west edge, north at the top. The world
// map is this raster; the globes of the story sample it.
class EarthSurface {
public:
    // Throws std::runtime_error when the coastline file cannot be read.
    EarthSurface(int width, int height);

    // The colour at (u, v) of the raster, both from 0 to 1.
    Colour at(double u, double v) const;
    // The colour at a longitude and latitude in degrees.
    Colour atLonLat(double longitude, double latitude) const;

private:
    int width;
    int height;
    std::vector<float> land;
    std::vector<float> nearLand;
};

// A globe of the Earth in orthographic view, centred on (x, y) with the given
// radius, the point (longitude, latitude) in degrees facing the viewer; lit
// from the top left, with clouds, an atmosphere at the rim and an ink outline.
void drawEarthGlobe(cairo_t* cr, double x, double y, double radius, double longitude, double latitude);
