#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/object/RPC.h"
#include "engine/object/RootObject.h"
#include "engine/object/RuntimeClass.h"
#include "game/core/ContextHUD.h"
#include "game/core/GameObject.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/PlayerInfo.h"
#include "game/core/Wave.h"
#include "game/enemies/Enemy.h"
#include "game/menu/ContextMenu.h"
#include "game/waves/WaveRecursiveSquare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Peers and savegames name a class by its place among the registry's names,
// so every game class registers by id; the plain names are the engine's own
// 40, which the engine's registry test names one by one. Beside them stand
// 291 object classes (the game's 290 and the network layer's replicated
// root) and 560 call classes (the game's 551, the engine object's 7 and the
// network layer's 2), one for each replicated method and for each override
// of one.
TEST(GameRegistryTest, EveryGameClassAndCallRegistersUnderItsFixedId)
{
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    registry->buildClassArray();
    ASSERT_FALSE(registry->bBadClasses);

    int plainNames = 0;
    int objectClasses = 0;
    int callClasses = 0;
    std::map<uint32_t, std::string> ids;
    for (const RuntimeClass* record : registry->classArray) {
        const std::string name = wideToUtf8(record->getName());
        const auto [known, bNew] = ids.emplace(record->id, name);
        EXPECT_TRUE(bNew) << name << " shares its id with " << known->second;
        if (name.front() != '_') {
            ++plainNames;
            continue;
        }
        EXPECT_EQ(record->getName(), RuntimeClass::nameOfId(record->id));
        EXPECT_NE(record->factory, nullptr) << name;
        if (record->isKindOf(RPC::classRecord))
            ++callClasses;
        else
            ++objectClasses;
    }
    EXPECT_EQ(plainNames, 40);
    EXPECT_EQ(objectClasses, 291);
    EXPECT_EQ(callClasses, 560);
    EXPECT_EQ(registry->classArray.size(), 891u);
}

TEST(GameRegistryTest, GivenIdsStandAndTheOthersAreTheIdsOfTheClassNames)
{
    const struct {
        const RuntimeClass& record;
        const char16_t* name;
        const RuntimeClass& parent;
    } rows[] = {
        {PlayerInfo::classRecord, u"_42d74159", OxaBase::classRecord},
        {PlayerInfo::RPC_local_construct::classRecord, u"_f61b8701", RPC::classRecord},
        {GameObject::classRecord, u"_f8477391", Renderable::classRecord},
        {Enemy::classRecord, u"_051ea89e", GameObject::classRecord},
        {Wave::classRecord, u"_00316133", OxaBase::classRecord},
        {ContextMenu::classRecord, u"_4229753a", Context::classRecord},
        {MyRootObject::classRecord, u"_a0bbd901", RootObject::classRecord},
        {WaveRecursiveSquare::classRecord, u"_9a33369c", Wave::classRecord},
        {NavTargetPoint::classRecord, u"_5c4b5836", NavTarget::classRecord},
        {ContextHUD::classRecord, u"_eabb58a6", Context::classRecord},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.record.getName(), row.name);
        EXPECT_EQ(row.record.parent, &row.parent) << wideToUtf8(row.name);
        EXPECT_NE(row.record.factory, nullptr) << wideToUtf8(row.name);
    }
    // The schedule finds a wave class by the id of its name.
    EXPECT_EQ(WaveRecursiveSquare::classRecord.id, RuntimeClass::idOfName(u"WaveRecursiveSquare"));
}

}  // namespace
