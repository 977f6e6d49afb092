/*
 * Checks the records that describe classes at run time and the registries that collect them. A
 * record enters its registry when it is constructed; buildClassArray then orders the records by
 * name, gives them their indices and flags duplicate names, after which lookups by index work.
 * Several tests fill small registries of their own with bare records, while the program tests use
 * the shared one that static registrations fill. The last test compares objectCast with
 * dynamic_cast.
 */
#include "engine/object/RuntimeClass.h"

#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "engine/object/BasicLink.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

// Registered by fixed id like the game's classes, to show that a test
// program's own registrations take part too.
class RegistryProbe : public RuntimeObject {
public:
    OXA_DECLARE_CLASS()
};
// The record's name is made from the id, _0c0ffee1, and therefore stands in ENGINE_CLASSES below.
OXA_REGISTER_CLASS_ID(RegistryProbe, 0x0C0FFEE1, RegistryProbe);

// A family for the casts, in a registry of its own: Leaf and Plain declare no
// record and answer their parent's.
namespace cast {
// Defined above the records because statics of one source file are initialised in order of
// definition, and the records enter this registry as they are built.
RuntimeClassManager registry;
class Base : public RuntimeObject {
public:
    OXA_DECLARE_CLASS()
};
class Middle : public Base {
public:
    OXA_DECLARE_CLASS()
};
// getClass() on a Leaf returns Middle's record, so the record alone cannot tell the two apart.
class Leaf : public Middle {};
class Other : public Base {
public:
    OXA_DECLARE_CLASS()
};
class Plain : public Base {};
RuntimeClass Base::classRecord(1, u"Base", &Base::classRecord, nullptr, registry);
RuntimeClass Middle::classRecord(2, u"Middle", &Base::classRecord, nullptr, registry);
RuntimeClass Other::classRecord(3, u"Other", &Base::classRecord, nullptr, registry);
}  // namespace cast

namespace {

std::string nameOf(const RuntimeClass* record)
{
    return record ? wideToUtf8(record->name) : "(none)";
}

// Also checks that each record's index equals its place in the array. A space follows every name,
// the last one too, so expected strings end in a space.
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
    // The registry hands out pointers to these records, so they live in a deque: adding at its end
    // leaves earlier elements where they are, while a growing vector would move them.
    const RuntimeClass& add(const std::u16string& name)
    {
        return records.emplace_back(RuntimeClass::idOfName(name), name, nullptr, nullptr, registry);
    }

    RuntimeClassManager registry;
    std::deque<RuntimeClass> records;
};

TEST(RuntimeClassIdTest, HashesUtf16UnitsOrTakesTheFixedId)
{
    // The hash starts at 0, multiplies by 33 and adds the next unit: R, P and C are 82, 80 and 67,
    // so (82 * 33 + 80) * 33 + 67 = 92005.
    EXPECT_EQ(RuntimeClass::idOfName(u"RPC"), 92005u);
    EXPECT_EQ(RuntimeClass::idOfName(u""), 0u);
    EXPECT_EQ(RuntimeClass::idOfName(u"OxaBase"), 0xe024f0c3u);
    // Wraps at 2^32; units count unsigned.
    EXPECT_EQ(RuntimeClass::idOfName(u"PropertyContainer"), 2516745608u);
    // Read as signed, the second unit would count as -1 and give 2144.
    EXPECT_EQ(RuntimeClass::idOfName(u"A\uffff"), 65u * 33 + 65535);

    // The name is an underscore and eight lower-case hex digits, with a leading zero kept.
    EXPECT_EQ(RuntimeClass::nameOfId(0x0C0FFEE1), u"_0c0ffee1");
    EXPECT_EQ(RuntimeClass::nameOfId(0x42D74159), u"_42d74159");
    EXPECT_EQ(RegistryProbe::classRecord.id, 0x0C0FFEE1u);
    EXPECT_EQ(RegistryProbe::classRecord.getName(), u"_0c0ffee1");
    EXPECT_EQ(BasicLink::classRecord.id, RuntimeClass::idOfName(u"BasicLink"));
}

TEST_F(RegistryTest, NumbersRecordsOnceInOrdinalOrderOfTheirNames)
{
    // Ordinal order compares raw units: capitals come before the underscore and that before small
    // letters, so PropertyDWORD precedes PropertyDouble and RPC precedes Renderable. A name that
    // is the start of another comes first, as _0031613 before _00316133.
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
    // Once sorted, the equal names stand last, first, in the middle, and as the whole list.
    const std::vector<std::vector<const char16_t*>> lists = {
        {u"Zeta", u"Alpha", u"Mid", u"Zeta"},
        {u"Alpha", u"Alpha", u"Beta"},
        {u"Beta", u"Gamma", u"_1", u"Alpha", u"Gamma"},
        {u"Only", u"Only"},
    };
    for (const auto& names : lists) {
        // A registry is numbered only once, so each list needs a fresh one.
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
    // Both records have id 7, and the one registered later wins. By index, Seven comes first
    // because S sorts before the underscore.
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
    // enemy is not constructed yet, so only its address may be used here; reading the parent has
    // to wait until the later records exist.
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
    // A record that names itself as parent reports none, which ends the chain.
    EXPECT_EQ(h.basicLink.parent, nullptr);
    EXPECT_EQ(h.damageStage.parent, &h.enemy);
    EXPECT_TRUE(h.enemy.isKindOf(h.enemy));
    EXPECT_TRUE(h.enemy.isKindOf(h.oxaBase));
    EXPECT_TRUE(h.damageStage.isKindOf(h.enemy));
    // The chain runs EnemyGroupDamageStage, Enemy, GameObject, OxaBase, BasicLink.
    EXPECT_TRUE(h.damageStage.isKindOf(h.basicLink));
    // EnemyGroup is a child of Enemy and so a sibling of the damage stage; kinship runs upwards
    // only.
    EXPECT_FALSE(h.damageStage.isKindOf(h.enemyGroup));
    EXPECT_FALSE(h.enemy.isKindOf(h.enemyGroup));
    EXPECT_FALSE(h.logger.isKindOf(h.oxaBase));
    EXPECT_FALSE(h.timeKeeper.isKindOf(h.oxaBase));
}

// The engine's classes as the wire numbers them: its forty plain names in
// this order, then those it registers by fixed id (with this program's
// probe). The game's classes take their places among them and are checked by
// the game's tests.
constexpr const char* ENGINE_CLASSES =
    "BasicLink Camera Console Context ContextBlender ContextManager ErrorManager FileManager "
    "FontCache FontCacheEntry FontGDI FontQuad Logger Oxa "
    "OxaAudio OxaBase OxaBasePointer OxaGraphics "
    "OxaInput OxaNetwork Property PropertyBool PropertyContainer PropertyDWORD PropertyDouble PropertyFloat "
    "PropertyInt PropertyPointer PropertyUColor PropertyUString Quad RPC Renderable ResourceManager Skin "
    "Sound SoundChannel Texture TimeKeeper VertexBuffer _02468b57 _04790976 _0c0ffee1 _21ae2a05 _4472ef3a "
    "_67719ab0 _7b13321b _98af025c _9a4605a1 _ae3f6255 _cfad751b ";

// A registration that the linker dropped would be missing here.
TEST(ProgramRegistryTest, HoldsEveryEngineClassNumberedForTheWire)
{
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    // Changes nothing if another test has already numbered the shared registry, so the order of
    // the tests does not matter.
    registry->buildClassArray();
    const std::string all = namesInWireOrder(*registry);
    EXPECT_FALSE(registry->bBadClasses);

    std::istringstream expected(ENGINE_CLASSES);
    std::set<std::string> engine{std::istream_iterator<std::string>(expected), {}};
    std::string engineInWireOrder;
    std::string roots;
    std::string factories;
    for (const RuntimeClass* record : registry->classArray) {
        const std::string name = nameOf(record);
        // Other classes linked into the program may stand between the engine's; skipping them
        // keeps the relative order.
        if (!engine.contains(name))
            continue;
        engineInWireOrder += name + " ";
        // Classes registered by fixed id count for the order only, not for the roots and
        // factories.
        if (name.front() == '_')
            continue;
        if (!record->parent)
            roots += name + " ";
        if (record->factory)
            factories += name + " ";
    }
    EXPECT_EQ(engineInWireOrder, ENGINE_CLASSES) << "the whole registry: " << all;
    EXPECT_EQ(roots, "BasicLink ErrorManager FileManager Logger Oxa OxaAudio OxaGraphics OxaInput OxaNetwork RPC "
                     "ResourceManager TimeKeeper ");
    EXPECT_EQ(factories, "BasicLink Camera Context ContextBlender OxaBase OxaBasePointer Quad RPC Renderable Skin "
                         "VertexBuffer ");
    EXPECT_EQ(nameOf(OxaBase::classRecord.parent), "BasicLink");
}

TEST(ProgramRegistryTest, CreatesObjectsByWireIndexOrIdThroughTheFactory)
{
    FakeClock clock;
    Oxa engine(clock);
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    registry->buildClassArray();

    // The factory hands over a new object, which the pointer owns; declared after the engine, it
    // is destroyed before it.
    std::unique_ptr<RuntimeObject> link(registry->findByIndex(BasicLink::classRecord.index)->factory());
    EXPECT_EQ(link->getClass(), &BasicLink::classRecord);
    std::unique_ptr<RuntimeObject> object(registry->findById(RuntimeClass::idOfName(u"OxaBase"))->factory());
    ASSERT_NE(dynamic_cast<OxaBase*>(object.get()), nullptr);
    EXPECT_EQ(object->getClass(), &OxaBase::classRecord);
    std::unique_ptr<RuntimeObject> probe(registry->findById(0x0C0FFEE1)->factory());
    EXPECT_EQ(probe->getClass(), &RegistryProbe::classRecord);
}

// Each object against each class, asked twice, with the objects that share a
// record in both orders: the kept answers match C++'s every time.
TEST(ObjectCastTest, AnswersAsDynamicCastWhateverWasAskedBefore)
{
    cast::Base base;
    cast::Middle middle;
    cast::Leaf leaf;
    cast::Other other;
    cast::Plain plain;
    // One order asks leaf before middle and plain before base, the other the reverse. An answer
    // kept from casting leaf to Leaf must not turn up for middle, which has the same record but is
    // no Leaf.
    const std::vector<std::vector<RuntimeObject*>> orders = {{&leaf, &middle, &plain, &base, &other},
                                                             {&base, &plain, &middle, &leaf, &other}};
    for (const auto& objects : orders) {
        for (int round = 0; round < 2; ++round) {
            for (RuntimeObject* object : objects) {
                EXPECT_EQ(objectCast<cast::Base>(object), dynamic_cast<cast::Base*>(object));
                EXPECT_EQ(objectCast<cast::Middle>(object), dynamic_cast<cast::Middle*>(object));
                EXPECT_EQ(objectCast<const cast::Leaf>(object), dynamic_cast<const cast::Leaf*>(object));
                EXPECT_EQ(objectCast<cast::Other>(object), dynamic_cast<cast::Other*>(object));
                EXPECT_EQ(objectCast<cast::Plain>(object), dynamic_cast<cast::Plain*>(object));
            }
        }
    }
    EXPECT_EQ(objectCast<cast::Middle>(static_cast<RuntimeObject*>(nullptr)), nullptr);
}

}  // namespace
