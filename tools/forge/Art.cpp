/*
 * Builds the drawer table on the first call, passing one map through each family in turn, and
 * returns that same table afterwards.
 */
#include "Art.h"

const ArtTable& artTable()
{
    static const ArtTable table = [] {
        ArtTable built;
        addGuiArt(built);
        addBackgroundArt(built);
        addEffectArt(built);
        addPickupArt(built);
        addShipArt(built);
        addEnemyArt(built);
        addBossArt(built);
        addCutsceneArt(built);
        addFlagArt(built);
        return built;
    }();
    return table;
}
