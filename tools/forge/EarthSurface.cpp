/*
 * Colours a raster Earth and projects it onto a shaded globe. The constructor keeps a land mask
 * and a blurred copy of it, and at() mixes sea, ground, ice and ink from those two plus noise.
 * atLonLat() turns degrees into raster coordinates for at(). drawEarthGlobe() works back from each
 * pixel to a longitude and latitude, takes the colour there from one surface built on its first
 * call, then adds clouds, shade and haze.
 */
#include "EarthSurface.h"

#include "Coastlines.h"

#include <algorithm>
#include <cmath>

namespace {

// A box blur of a raster, wrapping east-west and clamped north-south.
std::vector<float> blurred(const std::vector<float>& values, int w, int h, int radius)
{
    std::vector<float> across(values.size()), out(values.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            // Adding w keeps the column index from going negative, which holds while radius is at
            // most w.
            for (int d = -radius; d <= radius; ++d)
                sum += values[size_t(y * w + (x + d + w) % w)];
            across[size_t(y * w + x)] = sum / float(2 * radius + 1);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int d = -radius; d <= radius; ++d)
                sum += across[size_t(std::clamp(y + d, 0, h - 1) * w + x)];
            out[size_t(y * w + x)] = sum / float(2 * radius + 1);
        }
    return out;
}

const Coastlines& coastlines()
{
    static const Coastlines shores(FORGE_COASTLINES);
    return shores;
}

}  // namespace

// Members initialise in the order the class declares them, so land must stay declared before
// nearLand, which is blurred from it.
EarthSurface::EarthSurface(int width, int height)
    : width(width), height(height), land(coastlines().landCover(width, height, 3)),
      // Shallow water and lowland follow the shore.
      nearLand(blurred(land, width, height, 3))
{
}

Colour EarthSurface::at(double u, double v) const
{
    const int w = width, h = height;
    const size_t i = size_t(std::clamp(int(v * h), 0, h - 1) * w + std::clamp(int(u * w), 0, w - 1));
    const Colour deep = hex(0x123A78), shallow = hex(0x3A8ED6);
    const Colour green = hex(0x4FA851), dry = hex(0xD2B872), ice = hex(0xEEF5FF);
    const double latitude = 90 - v * 180;
    const double grain = fractalNoise(u * 16, v * 8, 16, 1234, 4);
    const Colour water = deep.mix(shallow, std::pow(nearLand[i], 0.6) * 0.8 + grain * 0.12);
    // Deserts in the horse latitudes, ice towards the poles.
    const double band = std::exp(-std::pow((std::fabs(latitude) - 24) / 9, 2));
    Colour ground = green.shade(grain * 0.3 - 0.15).mix(dry, std::clamp(band * (0.4 + grain), 0.0, 1.0));
    ground = ground.mix(ice, std::clamp((std::fabs(latitude) - 62) / 8, 0.0, 1.0));
    // The shore is inked like every outline of the game.
    const double shore = std::clamp(1 - std::fabs(nearLand[i] - 0.5) * 4, 0.0, 1.0) * land[i];
    // Ink peaks where nearLand is 0.5 and is gone at 0.25 and 0.75; the land factor keeps it off
    // open water.
    return water.mix(ground.mix(palette::ink, shore * 0.45), land[i]);
}

Colour EarthSurface::atLonLat(double longitude, double latitude) const
{
    // fmod keeps the sign of its input, so the added 360 and second fmod lift negatives: longitude
    // -190 gives -10, then 350, and u about 0.972.
    const double u = std::fmod(std::fmod(longitude + 180, 360) + 360, 360) / 360;
    return at(u, (90 - std::clamp(latitude, -90.0, 90.0)) / 180);
}

void drawEarthGlobe(cairo_t* cr, double x, double y, double radius, double longitude, double latitude)
{
    static const EarthSurface surface(1024, 512);
    constexpr double DEGREES = 180 / M_PI;
    const double sinLat0 = std::sin(latitude / DEGREES), cosLat0 = std::cos(latitude / DEGREES);
    // Light from the top left, a little in front.
    const double lx = -0.5, ly = 0.55, lz = 0.67;
    const Colour air = hex(0x7FD0FF);
    glow(cr, x, y, radius * 1.12, air.alpha(0.45), 0.85);
    const int size = int(std::ceil(2 * radius)) + 2;
    paintPixels(cr, x - size / 2.0, y - size / 2.0, size, size, [&](double px, double py) {
        // View coordinates: X right, Y up, Z towards the viewer.
        const double X = (px - x) / radius, Y = (y - py) / radius;
        const double rho2 = X * X + Y * Y;
        // Softens the rim over one pixel: 1 from half a pixel inside the radius, 0.5 on it, 0 from
        // half a pixel outside.
        const double coverage = std::clamp((1 - std::sqrt(rho2)) * radius + 0.5, 0.0, 1.0);
        if (coverage <= 0)
            return Colour{0, 0, 0, 0};
        // Rim pixels can have rho2 just above 1, where the bare square root would be NaN.
        const double Z = std::sqrt(std::max(0.0, 1 - rho2));
        // Inverse orthographic projection: at the centre X and Y are 0 and Z is 1, which gives
        // back the latitude and longitude passed in.
        const double lat = std::asin(std::clamp(Z * sinLat0 + Y * cosLat0, -1.0, 1.0)) * DEGREES;
        const double lon = longitude + std::atan2(X, Z * cosLat0 - Y * sinLat0) * DEGREES;
        Colour c = surface.atLonLat(lon, lat);
        // Clouds in wisps.
        const double u = std::fmod(std::fmod(lon + 180, 360) + 360, 360) / 360, v = (90 - lat) / 180;
        const double cloud = std::clamp((fractalNoise(u * 12, v * 6, 12, 808, 4) - 0.52) * 3.5, 0.0, 0.85);
        c = c.mix(palette::white, cloud);
        const double light = std::max(0.0, X * lx + Y * ly + Z * lz);
        // Light of 0.75 or more adds no shade; unlit points get 0.6 ink, so the night side keeps
        // some colour.
        c = c.mix(palette::ink, std::clamp(0.75 - light, 0.0, 0.75) * 0.8);
        c = c.mix(air, std::pow(1 - Z, 3) * 0.7);
        return c.alpha(coverage);
    });
    // Stroked after the pixels, which would otherwise cover the inner half of the line.
    circlePath(cr, x, y, radius);
    setColour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    highlight(cr, x - radius * 0.4, y - radius * 0.5, radius * 0.25, radius * 0.12, 0.35);
}
