#include "game/bosses/BossMotherDuz4.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/bosses/BossMotherDuz4Yolk.h"
#include "game/core/GameResources.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/GridMeshSkin.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(BossMotherDuz4, 0x972B604D, EnemyGroup);
OXA_REGISTER_CLASS_ID(BossMotherDuz4A, 0x7C976A2E, BossMotherDuz4);
OXA_REGISTER_CLASS_ID(BossMotherDuz4B, 0x7C976A2F, BossMotherDuz4);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4A, local_construct);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4B, local_construct);

using effects::HALF_PI;
using effects::PI;
using effects::TWO_PI;

namespace {

// The keypad's middle key: a skin anchored at its centre.
constexpr int CENTRED = 5;

struct ChipTable {
    std::array<Vec3, BossMotherDuz4::NUMCHIPS> offsets{};
    bool bFilled = false;
};

ChipTable& chipTable()
{
    static ChipTable table;
    return table;
}

// Each chip's picture is cut from the shell with its origin at the shell's
// reference point; the chip is drawn centred on its own place, which is
// where that origin puts its centre. The table is read from the first sheet
// loaded. A change of language restarts the engine within the program, and
// its loader reads the sheet anew, with every chip's origin at the shell's
// reference point again: each ship centres the sheet it finds (centring an
// already centred chip changes nothing), or the chips of every ship after
// the restart would stand off their places by their own offsets.
void fillChipTable()
{
    auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"bossMotherDuz4Chips"));
    if (!sheet)
        return;
    const int numChips = int(sheet->skins.size());
    OXA_ASSERT(BossMotherDuz4::NUMCHIPS == numChips);
    ChipTable& table = chipTable();
    for (size_t i = 0; i < table.offsets.size(); ++i) {
        Skin* chip = sheet->skins[i];
        if (!table.bFilled)
            table.offsets[i] = Vec3{} - chip->origin;
        chip->setAlignment(CENTRED);
    }
    table.bFilled = true;
}

constexpr float SHIP_SCALE = 2.0f;
constexpr int32_t CHIP_HEALTH = 500;
// The jump point and the entry go; each wandering leg then starts anew.
constexpr int32_t WANDER_FROM = 3;
constexpr float ENTRY_FROM = 1.4f;
constexpr float ENTRY_TO = 0.5f;
constexpr float ENTRY_RATE = 0.25f;
constexpr formation::WanderSpec WANDER{.speed = 100,
                                       .bRate = false,
                                       .left = 0,
                                       .top = 0.8f,
                                       .right = 0.8f,
                                       .bottom = -0.8f,
                                       .tangentLength = 200};

constexpr float FLYOVER_SCALE = 4.0f;
constexpr float FLYOVER_FROM = 2.0f;
constexpr float FLYOVER_SPEED = 300.0f;
constexpr int32_t FLYOVER_CHIP_HEALTH = 10;

// The egg white sways round its rest in waves across the grid.
constexpr int EGG_WHITE_CELLS = 8;
constexpr float EGG_WHITE_SWAY = 4.0f;
constexpr float EGG_WHITE_PACE = 8.0f;

}  // namespace

BossMotherDuz4::BossMotherDuz4()
{
    bGiveBonus = true;
    bRemoveWhenEmpty = false;
    bPrimary = false;
    bCountsForStats = false;
    angleOffset = -HALF_PI;
    fillChipTable();
}

const std::array<Vec3, BossMotherDuz4::NUMCHIPS>& BossMotherDuz4::chipOffsets()
{
    return chipTable().offsets;
}

template <class Chip>
void BossMotherDuz4::buildShell(int32_t chipHealth)
{
    const auto& offsets = chipOffsets();
    for (int32_t i = 0; i < NUMCHIPS; ++i) {
        auto* chip = formation::construct<Chip>(i, chipHealth);
        rpc_local_addMember(chip);
        const Vec3& at = offsets[size_t(i)];
        chip->navigator->rpc_local_jumpTo(at.x, at.y, Unsent(at.z), 0, this);
        chip->scale = scale;
        chip->updateVisuals();
    }
}

// In from beyond the right edge, then wandering one leg at a time over the
// right half of the field, the yolk inside and the shell round it.
void BossMotherDuz4A::local_construct()
{
    Enemy::local_construct();
    setScaleXY(SHIP_SCALE);
    updateVisuals();
    const formation::PlayRect rect = formation::playRect();
    formation::move(this)
        .repeat(WANDER_FROM)
        .jumpTo(ENTRY_FROM * rect.right, 0, 0)
        .bezier({.rate = ENTRY_RATE},
                {{ENTRY_FROM * rect.right, 0, 0, -1}, {ENTRY_TO * rect.right, 0, -200, 0}})
        .wander(WANDER);
    auto* yolk = formation::construct<BossMotherDuz4Yolk>(static_cast<OxaBase*>(this), scale.x);
    rpc_local_addMember(yolk);
    buildShell<BossMotherDuz4Chip>(CHIP_HEALTH);
}

BossMotherDuz4B::BossMotherDuz4B()
{
    pSkin = new GridMeshSkin(findSkin(u"bossMotherDuz4EggWhite", 0), EGG_WHITE_CELLS, EGG_WHITE_CELLS);
    bOwnsSkin = true;
    bCountsForStats = false;
}

// Straight across the field from far beyond its right edge, and gone on the
// far side with whatever chips it still has.
void BossMotherDuz4B::local_construct()
{
    Enemy::local_construct();
    setScaleXY(FLYOVER_SCALE);
    updateVisuals();
    const float right = formation::playRect().right;
    formation::move(this).jumpTo(FLYOVER_FROM * right, 0, 0).line(FLYOVER_SPEED, -FLYOVER_FROM * right, 0).kill();
    buildShell<BossMotherDuz4ChipMinion>(FLYOVER_CHIP_HEALTH);
}

void BossMotherDuz4B::tick(double time, double dt)
{
    EnemyGroup::tick(time, dt);
    if (!isFieldPresented())
        return;
    static_cast<GridMeshSkin*>(pSkin)->wobble(EGG_WHITE_PACE * float(time), EGG_WHITE_SWAY, 2 * TWO_PI, TWO_PI);
}
