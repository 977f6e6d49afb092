#include "engine/object/RuntimeClass.h"

#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "engine/object/BasicLink.h"
#include "engine/object/ResourceManager.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Registered by fixed id like the game's classes, to show that a test
// program's own registrations take part too.
class RegistryProbe : public RuntimeObject {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS_ID(RegistryProbe, 0x00272F21, RegistryProbe);

namespace {

std::string nameOf(const RuntimeClass* record)
{
    return record ? wideToUtf8(record->name) : "(none)";
}

std::string namesInWireOrder(const RuntimeClassManager& registry)
{
    std::string names;
    for (size_t i = 0; i < registry.classArray.size(); ++i) {
        EXPECT_EQ(registry.classArray[i]->index, int(i));
        names += nameOf(registry.classArray[i]) + " ";
    }
    return names;
}

// A registry of its own, filled with plain records.
class RegistryTest : public ::testing::Test {
protected:
    const RuntimeClass& add(const std::u16string& name)
    {
        return records.emplace_back(RuntimeClass::idOfName(name), name, nullptr, nullptr, registry);
    }

    RuntimeClassManager registry;
    std::deque<RuntimeClass> records;
};

TEST(RuntimeClassIdTest, HashesUtf16UnitsOrTakesTheFixedId)
{
    EXPECT_EQ(RuntimeClass::idOfName(u"RPC"), 92005u);
    EXPECT_EQ(RuntimeClass::idOfName(u""), 0u);
    EXPECT_EQ(RuntimeClass::idOfName(u"OxaBase"), 0xe024f0c3u);
    // Wraps at 2^32; units count unsigned.
    EXPECT_EQ(RuntimeClass::idOfName(u"PropertyContainer"), 2516745608u);
    EXPECT_EQ(RuntimeClass::idOfName(u"A\uffff"), 65u * 33 + 65535);

    EXPECT_EQ(RuntimeClass::nameOfId(0x00272F21), u"_00272f21");
    EXPECT_EQ(RuntimeClass::nameOfId(0x42D74159), u"_42d74159");
    EXPECT_EQ(RegistryProbe::classRecord.id, 0x00272F21u);
    EXPECT_EQ(RegistryProbe::classRecord.getName(), u"_00272f21");
    EXPECT_EQ(BasicLink::classRecord.id, RuntimeClass::idOfName(u"BasicLink"));
}

TEST_F(RegistryTest, NumbersRecordsOnceInOrdinalOrderOfTheirNames)
{
    for (const char16_t* name : {u"RPC", u"_00316133", u"Renderable", u"PropertyDouble", u"FontCacheEntry",
                                 u"PropertyDWORD", u"OxaAudio", u"FontCache", u"Oxa", u"BasicLink", u"_0031613"})
        add(name);
    EXPECT_EQ(records.front().index, -1);

    registry.buildClassArray();
    EXPECT_EQ(namesInWireOrder(registry), "BasicLink FontCache FontCacheEntry Oxa OxaAudio PropertyDWORD "
                                          "PropertyDouble RPC Renderable _0031613 _00316133 ");
    EXPECT_FALSE(registry.bBadClasses);

    // Numbering happens once: a later record stays unnumbered.
    const RuntimeClass& late = add(u"Camera");
    registry.buildClassArray();
    EXPECT_EQ(registry.classArray.size(), 11u);
    EXPECT_EQ(late.index, -1);
    EXPECT_EQ(nameOf(registry.findByIndex(0)), "BasicLink");
}

TEST(RuntimeClassNumberingTest, TwoRecordsOfOneNameAreBadWhereverTheyStand)
{
    const std::vector<std::vector<const char16_t*>> lists = {
        {u"Zeta", u"Alpha", u"Mid", u"Zeta"},
        {u"Alpha", u"Alpha", u"Beta"},
        {u"Beta", u"Gamma", u"_1", u"Alpha", u"Gamma"},
        {u"Only", u"Only"},
    };
    for (const auto& names : lists) {
        RuntimeClassManager local;
        std::deque<RuntimeClass> localRecords;
        for (const char16_t* name : names)
            localRecords.emplace_back(RuntimeClass::idOfName(name), name, nullptr, nullptr, local);
        local.buildClassArray();
        EXPECT_TRUE(local.bBadClasses) << wideToUtf8(names.front());
    }
}

TEST_F(RegistryTest, LooksUpByWireIndexAndByIdTheNewestFirst)
{
    const RuntimeClass& older = records.emplace_back(7, u"_00000007", nullptr, nullptr, registry);
    const RuntimeClass& newer = records.emplace_back(7, u"Seven", nullptr, nullptr, registry);
    registry.buildClassArray();
    EXPECT_EQ(registry.findById(7), &newer);
    EXPECT_EQ(registry.findById(8), nullptr);
    EXPECT_EQ(registry.findByIndex(0), &newer);
    EXPECT_EQ(registry.findByIndex(1), &older);
    EXPECT_EQ(registry.findByIndex(2), nullptr);
    EXPECT_EQ(registry.findByIndex(-1), nullptr);
}

// Registrations as static initialisers make them: each record names its
// parent's record, which may be built later; a root names itself.
struct Hierarchy {
    RuntimeClassManager registry;
    RuntimeClass damageStage{1, u"EnemyGroupDamageStage", &enemy, nullptr, registry};
    RuntimeClass basicLink{2, u"BasicLink", &basicLink, nullptr, registry};
    RuntimeClass oxaBase{3, u"OxaBase", &basicLink, nullptr, registry};
    RuntimeClass gameObject{4, u"GameObject", &oxaBase, nullptr, registry};
    RuntimeClass enemy{5, u"Enemy", &gameObject, nullptr, registry};
    RuntimeClass enemyGroup{6, u"EnemyGroup", &enemy, nullptr, registry};
    RuntimeClass logger{7, u"Logger", &logger, nullptr, registry};
    RuntimeClass timeKeeper{8, u"TimeKeeper", &timeKeeper, nullptr, registry};
};

TEST(RuntimeClassKindTest, KindFollowsTheRegisteredParentNotTheBaseClass)
{
    Hierarchy h;
    EXPECT_EQ(h.basicLink.parent, nullptr);
    EXPECT_EQ(h.damageStage.parent, &h.enemy);
    EXPECT_TRUE(h.enemy.isKindOf(h.enemy));
    EXPECT_TRUE(h.enemy.isKindOf(h.oxaBase));
    EXPECT_TRUE(h.damageStage.isKindOf(h.enemy));
    EXPECT_TRUE(h.damageStage.isKindOf(h.basicLink));
    EXPECT_FALSE(h.damageStage.isKindOf(h.enemyGroup));
    EXPECT_FALSE(h.enemy.isKindOf(h.enemyGroup));
    EXPECT_FALSE(h.logger.isKindOf(h.oxaBase));
    EXPECT_FALSE(h.timeKeeper.isKindOf(h.oxaBase));
}

// The program's own registry holds exactly the classes registered so far:
// a registration that the linker dropped would be missing here.
TEST(ProgramRegistryTest, HoldsEveryRegisteredClassNumberedForTheWire)
{
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    registry->buildClassArray();
    EXPECT_EQ(namesInWireOrder(*registry),
              "BasicLink Camera Console Context ContextBlender ContextManager ContextOverlay "
              "FontCache FontCacheEntry FontGDI FontQuad GameController MessageViewer OverlayPause "
              "OxaAudio OxaBase OxaBasePointer OxaGraphics "
              "OxaInput OxaNetwork Property PropertyBool PropertyContainer PropertyDWORD PropertyDouble PropertyFloat "
              "PropertyInt PropertyPointer PropertyUColor PropertyUString Quad RPC Renderable ResourceManager Skin "
              "Sound SoundChannel Texture VertexBuffer Wave WaveStandIn _00272f21 _02468b57 _04790976 _05517089 "
              "_066984f2 _0d07d872 _0ee0193c _1f362a7b _21ae2a05 _2cfeec61 _3f50c6a3 _42d74159 _4472ef3a _6480e0e8 "
              "_67719ab0 _72ae3ff2 _7427a75f _7a22adad _7b13321b _98af025c _9a4605a1 _a0bbd901 _ae3f6255 _b0c0881f "
              "_be98f598 _c4910fa0 _cfad751b _d25babfc _e08530d5 _f3f72385 _f82eec6b ");
    EXPECT_FALSE(registry->bBadClasses);

    EXPECT_EQ(nameOf(BasicLink::classRecord.parent), "(none)");
    EXPECT_EQ(nameOf(OxaBase::classRecord.parent), "BasicLink");
    EXPECT_EQ(nameOf(ResourceManager::classRecord.parent), "(none)");
    EXPECT_EQ(ResourceManager::classRecord.factory, nullptr);
}

TEST(ProgramRegistryTest, CreatesObjectsByWireIndexOrIdThroughTheFactory)
{
    FakeClock clock;
    Oxa engine(clock);
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    registry->buildClassArray();

    std::unique_ptr<RuntimeObject> link(registry->findByIndex(BasicLink::classRecord.index)->factory());
    EXPECT_EQ(link->getClass(), &BasicLink::classRecord);
    std::unique_ptr<RuntimeObject> object(registry->findById(RuntimeClass::idOfName(u"OxaBase"))->factory());
    ASSERT_NE(dynamic_cast<OxaBase*>(object.get()), nullptr);
    EXPECT_EQ(object->getClass(), &OxaBase::classRecord);
    std::unique_ptr<RuntimeObject> probe(registry->findById(0x00272F21)->factory());
    EXPECT_EQ(probe->getClass(), &RegistryProbe::classRecord);
}

}  // namespace
