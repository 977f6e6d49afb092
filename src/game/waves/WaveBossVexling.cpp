/*
 * Turns a small number picture into a ship of chunks that all stand in one group, and sends that
 * group along a closed zigzag path. It works in two passes: the first creates the chunks and notes
 * each by column and row, the second tells each chunk which ones lie below it. The second pass has
 * to wait for the first, since a chunk's neighbours are created after it.
 */
#include "game/waves/WaveBossVexling.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossVexlingChunk.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/MarchingBlock.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveBossVexling, 0x3EC55AE7, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossVexling, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossVexling, local_createWave);

using namespace formation;

namespace {

constexpr int COLUMNS = 15;
constexpr int ROWS = 8;

// The ship as the players see it, top row first: 0 leaves a cell empty, v
// places a chunk showing frame v - 1.
constexpr std::array<std::array<int, COLUMNS>, ROWS> PICTURE = {{
    {0, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 1, 4, 6, 5, 1, 3, 0, 0, 0, 0},
    {0, 0, 6, 0, 1, 7, 1, 1, 1, 7, 1, 0, 6, 0, 0},
    {0, 2, 1, 1, 1, 2, 3, 6, 2, 3, 1, 1, 1, 3, 0},
    {2, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 1, 3},
    {1, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 1, 1},
    {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4},
    {0, 4, 0, 4, 0, 4, 0, 0, 0, 5, 0, 5, 0, 5, 0},
}};

constexpr struct {
    // Half heights: where the first sweep runs, and where the ship waits
    // above the field.
    float top;
    float entry;
    int sweeps;
    // Path parameter per second: a lap of the closed march in 20 s.
    float speed;
    // The size and the two starts belong together and centre the picture on the group: columns run
    // from -252 to -252 + 14 * 36 = 252, rows from 126 down to 126 - 7 * 36 = -126. Changing the
    // cell size or the grid means working out both starts again.
    float cellSize;
    float firstColumn;
    float firstRow;
} SHIP = {
    .top = 0.75f,
    .entry = 2.0f,
    .sweeps = 4,
    .speed = 0.05f,
    .cellSize = 36,
    .firstColumn = -252,
    .firstRow = 126,
};

using Chunks = std::array<std::array<BossVexlingChunk*, ROWS>, COLUMNS>;

BossVexlingChunk* chunkAt(const Chunks& chunks, int c, int r)
{
    // Cells beyond the border count as empty, so callers may ask for neighbours of edge chunks
    // without checks of their own.
    if (c < 0 || c >= COLUMNS || r < 0 || r >= ROWS)
        return nullptr;
    return chunks[size_t(c)][size_t(r)];
}

}  // namespace

WaveBossVexling::WaveBossVexling()
{
    titleTextId = int32_t(TextId::WAVEBOSSVEXLING);
}

void WaveBossVexling::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
}

void WaveBossVexling::local_createWave()
{
    const float halfHeight = playRect().halfHeight();
    // With a half height of 300 the first sweep runs at 225, and the ship waits at 600.
    SharedPath* march = marching::zigzag(SHIP.top * halfHeight, SHIP.sweeps, SHIP.speed, PathEnd::CLOSED);
    EnemyGroup* ship = marching::block(march, SHIP.entry * halfHeight);
    // Indexed column first, the reverse of PICTURE. The empty braces make every entry null, and
    // cells without a chunk stay so.
    Chunks chunks{};
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            const int v = PICTURE[size_t(r)][size_t(c)];
            if (v == 0)
                continue;
            auto* chunk = construct<BossVexlingChunk>(int32_t(v - 1));
            // Rows count downward while y grows upward, hence the minus: the chunk at column 5,
            // row 0 stands at (-72, 126).
            marching::standAt(*chunk, *ship, SHIP.firstColumn + SHIP.cellSize * float(c),
                              SHIP.firstRow - SHIP.cellSize * float(r));
            place(*chunk, inGroup(ship));
            chunks[size_t(c)][size_t(r)] = chunk;
        }
    }
    for (int c = 0; c < COLUMNS; ++c) {
        for (int r = 0; r < ROWS; ++r) {
            // The order is straight below, below left, below right. The chunk at column 5, row 0
            // gets those at columns 5, 4 and 6 of row 1; a chunk in the bottom row gets three
            // nulls.
            if (BossVexlingChunk* chunk = chunkAt(chunks, c, r))
                chunk->rpc_local_setNeighbours(chunkAt(chunks, c, r + 1), chunkAt(chunks, c - 1, r + 1),
                                               chunkAt(chunks, c + 1, r + 1));
        }
    }
}
