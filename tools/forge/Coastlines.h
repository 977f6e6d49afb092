#pragma once

#include <string>
#include <vector>

// The Earth's shorelines, read from a binned coastline file of the kind the
// mapping tools install (netCDF, 10-degree bins, points relative to each
// bin's south-west corner), so that the world map shows the real continents
// and a click on it gives a real longitude and latitude.
class Coastlines {
public:
    // Throws std::runtime_error when the file cannot be read.
    explicit Coastlines(const std::string& path);

    // The share of land (0 to 1) of each pixel of an equirectangular raster,
    // row by row from the north, longitude -180 at the west edge; each pixel
    // is sampled `samples` x `samples` times.
    std::vector<float> landCover(int width, int height, int samples) const;

    // Whether the point (degrees, east and north positive) is on land.
    bool isLand(double longitude, double latitude) const;

private:
    struct Edge {
        double lon0, lat0, lon1, lat1;
    };

    // How many shoreline edges cross the meridian at the longitude (0 to 360)
    // south of each latitude given (ascending), added to `crossings`.
    void countCrossings(double longitude, const std::vector<double>& latitudes, std::vector<int>& crossings) const;

    // The edges by the 10-degree column of longitude their bin lies in.
    std::vector<std::vector<Edge>> columns;
    double binDegrees = 10;
};
