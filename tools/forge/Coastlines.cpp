/*
 * Turns a binned netCDF shoreline file into straight edges in degrees and decides land or water by
 * counting them. The constructor reads all tables, checks that they agree, and files each edge
 * under its bin's column of longitude. Queries then look at one column only: countCrossings finds
 * where its edges meet a meridian, and the parity of the crossings south of a point gives the
 * answer, starting from land at the south pole. landCover and isLand both rest on that count and
 * change no members.
 */
#include "Coastlines.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Each bin side and each point's offset is split into this many steps.
constexpr double RELATIVE_STEPS = 65535.0;
// A segment's packed word: its point count, its level, and the bin sides it
// enters and leaves by (a side of 4: it is a closed ring inside the bin).
constexpr int POINTS_SHIFT = 9;
constexpr int LEVEL_SHIFT = 6;
constexpr int SIDE_MASK = 7;
constexpr int NO_SIDE = 4;
// The Antarctic grounding line; the ice front (level 1) is drawn instead.
constexpr int GROUNDING_LINE_LEVEL = 6;

// Owns one open netCDF handle. Copying is disabled because two owners would close the same id
// twice. If opening fails, the constructor throws and the destructor does not run, so no unopened
// id is closed.
class NetCdfFile {
public:
    explicit NetCdfFile(const std::string& path) : path(path)
    {
        check(nc_open(path.c_str(), NC_NOWRITE, &id), "open");
    }
    ~NetCdfFile() { nc_close(id); }
    NetCdfFile(const NetCdfFile&) = delete;
    NetCdfFile& operator=(const NetCdfFile&) = delete;

    // Reads a whole variable as one flat array whose length is the product of its dimensions; a
    // scalar has none and yields one value. Any T but int takes the short branch.
    template <typename T>
    std::vector<T> read(const char* name)
    {
        int variable = 0;
        check(nc_inq_varid(id, name, &variable), name);
        int dimensions = 0;
        int dimension[NC_MAX_VAR_DIMS];
        check(nc_inq_var(id, variable, nullptr, nullptr, &dimensions, dimension, nullptr), name);
        size_t count = 1;
        for (int d = 0; d < dimensions; ++d) {
            size_t length = 0;
            check(nc_inq_dimlen(id, dimension[d], &length), name);
            count *= length;
        }
        std::vector<T> values(count);
        if constexpr (std::is_same_v<T, int>)
            check(nc_get_var_int(id, variable, values.data()), name);
        else
            check(nc_get_var_short(id, variable, values.data()), name);
        return values;
    }

private:
    void check(int status, const char* what)
    {
        if (status != NC_NOERR)
            throw std::runtime_error(path + ": " + what + ": " + nc_strerror(status));
    }

    std::string path;
    int id = -1;
};

// The steps are unsigned but arrive in signed shorts, so the cast restores the upper half: -1
// becomes 65535 and gives 1.0, the far side of the bin.
double relative(int16_t step)
{
    return double(uint16_t(step)) / RELATIVE_STEPS;
}

}  // namespace

Coastlines::Coastlines(const std::string& path)
{
    NetCdfFile file(path);
    binDegrees = file.read<int>("Bin_size_in_minutes").at(0) / 60.0;
    const int binsAcross = file.read<int>("N_bins_in_360_longitude_range").at(0);
    const std::vector<int> firstSegment = file.read<int>("Id_of_first_segment_in_a_bin");
    const std::vector<int16_t> segmentCount = file.read<int16_t>("N_segments_in_a_bin");
    const std::vector<int> segmentInfo = file.read<int>("Embedded_npts_levels_exit_entry_for_a_segment");
    const std::vector<int> firstPoint = file.read<int>("Id_of_first_point_in_a_segment");
    const std::vector<int16_t> pointLon = file.read<int16_t>("Relative_longitude_from_SW_corner_of_bin");
    const std::vector<int16_t> pointLat = file.read<int16_t>("Relative_latitude_from_SW_corner_of_bin");
    if (binsAcross <= 0 || binDegrees <= 0 || firstSegment.size() != segmentCount.size() ||
        segmentInfo.size() != firstPoint.size() || pointLon.size() != pointLat.size())
        throw std::runtime_error(path + ": inconsistent coastline tables");

    columns.resize(size_t(binsAcross));
    for (size_t bin = 0; bin < firstSegment.size(); ++bin) {
        // Bins run west to east, rows from the north.
        const double west = double(bin % size_t(binsAcross)) * binDegrees;
        // Row 0 touches the north pole, hence the + 1 to reach a bin's southern side. With 36 bins
        // of 10 degrees, bin 40 is column 4, row 1: west 40, south 70.
        const double south = 90.0 - double(bin / size_t(binsAcross) + 1) * binDegrees;
        for (int s = 0; s < segmentCount[bin]; ++s) {
            // A negative sum turns into a huge size_t, so the one comparison below catches both
            // ends of the range.
            const size_t segment = size_t(firstSegment[bin] + s);
            if (segment >= segmentInfo.size())
                throw std::runtime_error(path + ": segment out of range");
            // For example 2628 is 5 << 9 | 1 << 6 | 4: five points, level 1, a closed ring.
            const int info = segmentInfo[segment];
            if (((info >> LEVEL_SHIFT) & SIDE_MASK) == GROUNDING_LINE_LEVEL)
                continue;
            const size_t first = size_t(firstPoint[segment]);
            const size_t count = size_t(info >> POINTS_SHIFT);
            if (count == 0 || first + count > pointLon.size())
                throw std::runtime_error(path + ": points out of range");
            const auto point = [&](size_t i) {
                return std::pair{west + relative(pointLon[first + i]) * binDegrees,
                                 south + relative(pointLat[first + i]) * binDegrees};
            };
            const bool bRing = (info & SIDE_MASK) == NO_SIDE;
            // A ring of 4 points has 4 edges, the last joining point 3 to point 0 through the
            // modulo below. An open segment has 3; closing it would draw a false shoreline across
            // the bin.
            const size_t edges = bRing ? count : count - 1;
            for (size_t i = 0; i < edges; ++i) {
                const auto [lon0, lat0] = point(i);
                const auto [lon1, lat1] = point((i + 1) % count);
                // Offsets run from 0 to 1 bin, so an edge stays within its column and a meridian
                // need not search the neighbouring ones.
                columns[bin % size_t(binsAcross)].push_back({lon0, lat0, lon1, lat1});
            }
        }
    }
}

// Needs ascending latitudes, since the sweep over the crossings never steps back, and a
// `crossings` at least as long as `latitudes`.
void Coastlines::countCrossings(double longitude, const std::vector<double>& latitudes,
                                std::vector<int>& crossings) const
{
    // Longitude 25 with 10-degree bins gives column 2; the clamp keeps 360 itself in the last
    // column.
    const size_t column = std::min(columns.size() - 1, size_t(std::max(0.0, longitude / binDegrees)));
    std::vector<double> crossed;
    for (const Edge& e : columns[column]) {
        // Half-open in longitude, so an edge that ends on the meridian and
        // the next that starts there count once between them.
        if ((e.lon0 <= longitude) == (e.lon1 <= longitude))
            continue;
        // The test above has dropped edges with equal longitudes, so the divisor is not zero. An
        // edge from (10, 50) to (20, 60) meets longitude 15 at t = 0.5, latitude 55.
        const double t = (longitude - e.lon0) / (e.lon1 - e.lon0);
        crossed.push_back(e.lat0 + t * (e.lat1 - e.lat0));
    }
    std::sort(crossed.begin(), crossed.end());
    // Carried from one latitude to the next: crossings at -70 and 10 add 0, 1 and 2 for latitudes
    // -80, 0 and 20.
    size_t below = 0;
    for (size_t i = 0; i < latitudes.size(); ++i) {
        while (below < crossed.size() && crossed[below] < latitudes[i])
            ++below;
        crossings[i] += int(below);
    }
}

std::vector<float> Coastlines::landCover(int width, int height, int samples) const
{
    std::vector<float> cover(size_t(width) * size_t(height), 0.0f);
    std::vector<double> latitudes;
    // Counting y down from the southernmost sample row yields the ascending order countCrossings
    // needs.
    for (int y = height * samples - 1; y >= 0; --y)
        latitudes.push_back(90.0 - (y + 0.5) * 180.0 / (height * samples));
    const float weight = 1.0f / float(samples * samples);
    for (int x = 0; x < width * samples; ++x) {
        // The map starts at -180; the bins at 0.
        const double longitude = std::fmod((x + 0.5) * 360.0 / (width * samples) + 180.0, 360.0);
        // Zeroed afresh for each meridian, because countCrossings adds to what is there.
        std::vector<int> crossings(latitudes.size(), 0);
        countCrossings(longitude, latitudes, crossings);
        for (size_t i = 0; i < latitudes.size(); ++i) {
            // From the south pole, on Antarctica: every shoreline crossed
            // swaps land and water.
            if (crossings[i] % 2 == 0) {
                // Undoes the south-first order: with height 2 and samples 2, i = 0 is sample row
                // 3, which falls in pixel row 1.
                const size_t row = size_t(height * samples - 1) - i;
                cover[row / size_t(samples) * size_t(width) + size_t(x / samples)] += weight;
            }
        }
    }
    return cover;
}

bool Coastlines::isLand(double longitude, double latitude) const
{
    std::vector<int> crossings(1, 0);
    // fmod keeps the sign of its argument, so 360 is added and the remainder taken again: -30
    // becomes 330, and 370 becomes 10.
    countCrossings(std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0), {latitude}, crossings);
    return crossings[0] % 2 == 0;
}
