/*
 * Checks how properties, which tie a name and flags to a variable, turn that variable into packet
 * bytes and text and back. serializeValue writes or reads according to the packet's mode, so a
 * test writes, calls rewindToRead, spoils the variables and runs the same container again. A
 * container codes its properties in the order they were added, less those their flags exclude. The
 * variables belong to the tests and must outlive the properties that point to them.
 */
#include "engine/object/Property.h"

#include "engine/app/Oxa.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/SavegamePacket.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives each test its own engine, whose resource manager the pointer tests use. The engine is
// built with the clock, so clock must be declared first; it is then also destroyed last.
class PropertyTest : public ::testing::Test {
protected:
    FakeClock clock;
    Oxa engine{clock};
};

std::vector<uint8_t> bytesOf(const Packet& packet)
{
    return std::vector<uint8_t>(packet.data(), packet.data() + packet.getLength());
}

TEST_F(PropertyTest, AContainerCodesOnlyWhatItsFlagsAllow)
{
    int32_t a = 5, b = 6, c = 7, w = 8, r = 9;
    PropertyContainer container(u"c", 0);
    container.add(new PropertyInt(u"a", 0, &a));
    // NOT_NETWORK and NOT_SAVEGAME each keep a property out of all three packets tried here, even
    // the plain one with flags 0, so each pass expects the same two bytes.
    container.add(new PropertyInt(u"b", Property::NOT_NETWORK, &b));
    container.add(new PropertyInt(u"c", Property::NOT_SAVEGAME, &c));
    container.add(new PropertyInt(u"w", Property::WRITE_ONLY, &w));
    container.add(new PropertyInt(u"r", Property::READ_ONLY, &r));
    for (const int packetFlags : {0, Packet::FLAG_NETWORK, Packet::FLAG_SAVEGAME}) {
        // The previous pass left w at 0, while a was read back as 5, so only w needs its starting
        // value again.
        w = 8;
        Packet packet(packetFlags, 16);
        container.serializeValue(packet);
        EXPECT_EQ(bytesOf(packet), (std::vector<uint8_t>{5, 8})) << "flags " << packetFlags;
        packet.rewindToRead();
        a = w = r = 0;
        // Reading does not mirror writing here: a takes the 5, w is passed over, and r takes the 8
        // that w had written.
        container.serializeValue(packet);
        EXPECT_EQ(a, 5);
        EXPECT_EQ(w, 0) << "written but skipped when read";
        EXPECT_EQ(r, 8) << "read but never written";
    }
}

TEST_F(PropertyTest, TypedValuesTravelInTheirWireForms)
{
    int32_t signedInt = -1, unsignedInt = 300;
    uint32_t word = 0x11223344, colour = 0xFF804020;
    float half = 200000.0f, raw = 0.1f;
    double halfDouble = 1.0 / 3, rawDouble = 0.1;
    bool flag = true;
    std::u16string text = u"ok";
    PropertyContainer container(u"c", 0);
    container.add(new PropertyInt(u"", 0, &signedInt));
    container.add(new PropertyInt(u"", Property::UNSIGNED, &unsignedInt));
    container.add(new PropertyDWORD(u"", 0, &word));
    container.add(new PropertyUColor(u"", 0, &colour));
    container.add(new PropertyFloat(u"", Property::HALF_FLOAT, &half));
    container.add(new PropertyFloat(u"", 0, &raw));
    container.add(new PropertyDouble(u"", Property::HALF_FLOAT, &halfDouble));
    container.add(new PropertyDouble(u"", 0, &rawDouble));
    container.add(new PropertyBool(u"", 0, &flag));
    container.add(new PropertyUString(u"", 0, &text));
    Packet packet(Packet::FLAG_NETWORK, 64);
    container.serializeValue(packet);
    // One term for each property, in order. -1 takes one byte and 300 two. A double without
    // HALF_FLOAT still travels as a four-byte float, and the text is a length byte and two
    // letters.
    EXPECT_EQ(packet.getLength(), 1 + 2 + 4 + 4 + 2 + 4 + 2 + 4 + 1 + 3);
    EXPECT_EQ(half, 200000.0f) << "writing leaves a float alone";
    EXPECT_EQ(halfDouble, double(float(1.0 / 3))) << "a double is left at float precision";
    EXPECT_EQ(rawDouble, double(0.1f));

    packet.rewindToRead();
    signedInt = unsignedInt = 0;
    word = colour = 0;
    half = raw = 0;
    halfDouble = rawDouble = 0;
    flag = false;
    text.clear();
    container.serializeValue(packet);
    EXPECT_FALSE(packet.isFailed());
    EXPECT_EQ(signedInt, -1);
    EXPECT_EQ(unsignedInt, 300);
    EXPECT_EQ(word, 0x11223344u);
    EXPECT_EQ(colour, 0xFF804020u);
    EXPECT_EQ(half, 129984.0f) << "clamped by the 16-bit float";
    EXPECT_EQ(raw, 0.1f);
    // As a half, 1/3 is (1 + 341/1024) / 4 = 0.33325195. The reader gets this coarser value,
    // although the writer's own double was narrowed to float precision only.
    EXPECT_FLOAT_EQ(float(halfDouble), 0.33325195f);
    EXPECT_EQ(rawDouble, double(0.1f));
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, u"ok");

    float zero = 0;
    PropertyFloat zeroHalf(u"", Property::HALF_FLOAT, &zero);
    Packet zeroPacket(Packet::FLAG_NETWORK, 4);
    zeroHalf.serializeValue(zeroPacket);
    zeroPacket.rewindToRead();
    // Overwritten so that the 0 checked below must come from the packet.
    zero = 5;
    zeroHalf.serializeValue(zeroPacket);
    EXPECT_EQ(zero, 0.0f);
}

// Describing the state reads it: the same bytes, and no double narrowed.
TEST_F(PropertyTest, ADescribingWriterLeavesDoublesAsTheyAre)
{
    double halfDouble = 1.0 / 3, rawDouble = 0.1;
    PropertyDouble half(u"", Property::HALF_FLOAT, &halfDouble);
    Packet narrowing(Packet::FLAG_NETWORK, 16);
    Packet describing(Packet::FLAG_NETWORK, 16);
    describing.bDescribing = true;
    half.serializeValue(describing);
    describing.doDoubleAsFloat(rawDouble);
    EXPECT_EQ(halfDouble, 1.0 / 3);
    EXPECT_EQ(rawDouble, 0.1);
    // Runs after the checks above because it stores the narrowed values back into both doubles.
    // The bytes still agree, since bDescribing affects the variable and not what is written.
    half.serializeValue(narrowing);
    narrowing.doDoubleAsFloat(rawDouble);
    EXPECT_EQ(std::vector<uint8_t>(describing.data(), describing.data() + describing.getLength()),
              std::vector<uint8_t>(narrowing.data(), narrowing.data() + narrowing.getLength()));
}

TEST_F(PropertyTest, TextForms)
{
    int32_t number = -42;
    uint32_t word = 0xBEEF;
    float single = 2.0f;
    double tenth = 0.1, ten = 10;
    bool yes = true, no = false;
    std::u16string text = u"pilot";
    // Words and colours are padded to eight hex digits, and floats and doubles show at least one
    // decimal.
    const std::pair<std::unique_ptr<Property>, std::u16string> cases[] = {
        {std::make_unique<PropertyInt>(u"n", 0, &number), u"n:-42"},
        {std::make_unique<PropertyDWORD>(u"w", 0, &word), u"w:0000beef"},
        {std::make_unique<PropertyUColor>(u"c", 0, &word), u"c:0000beef"},
        {std::make_unique<PropertyFloat>(u"f", 0, &single), u"f:2.0"},
        {std::make_unique<PropertyDouble>(u"d", 0, &tenth), u"d:0.1"},
        {std::make_unique<PropertyDouble>(u"e", 0, &ten), u"e:10.0"},
        {std::make_unique<PropertyBool>(u"y", 0, &yes), u"y:true"},
        {std::make_unique<PropertyBool>(u"x", 0, &no), u"x:false"},
        {std::make_unique<PropertyUString>(u"s", 0, &text), u"s:pilot"},
    };
    for (const auto& [property, form] : cases)
        EXPECT_EQ(property->toStringWithName(), form);
    // Without its name a bool becomes a single control character; the words true and false belong
    // to the named form.
    EXPECT_EQ(PropertyBool(u"y", 0, &yes).toString(), u"\u000E");
    EXPECT_EQ(PropertyBool(u"x", 0, &no).toString(), u"\u000D");

    PropertyContainer empty(u"empty", 0);
    EXPECT_EQ(empty.toString(), u"(empty)");
    EXPECT_EQ(empty.toStringWithName(), u"empty()");
    PropertyContainer two(u"pair", 0);
    bindPropertyInt(number, two, u"a");
    bindPropertyBool(yes, two, u"b");
    // On its own a filled container is cut down to three dots; its members are listed in the named
    // form.
    EXPECT_EQ(two.toString(), u"...");
    EXPECT_EQ(two.toStringWithName(), u"pair(a:-42,b:true)");
}

TEST_F(PropertyTest, AVector2IsANestedContainerOfTwoHalfFloats)
{
    Vec2 position(1.5f, -2.0f);
    int32_t after = 3;
    PropertyContainer container(u"c", 0);
    bindPropertyVector2(position, container, u"pos");
    bindPropertyInt(after, container, u"n");
    EXPECT_EQ(container.toStringWithName(), u"c(pos(x:1.5,y:-2.0),n:3)");

    Packet packet(Packet::FLAG_NETWORK, 16);
    container.serializeValue(packet);
    // Two bytes for each half float and one for n: the nested container adds no length or marker
    // of its own.
    EXPECT_EQ(packet.getLength(), 2 + 2 + 1);
    packet.rewindToRead();
    position = Vec2();
    after = 0;
    container.serializeValue(packet);
    EXPECT_EQ(position, Vec2(1.5f, -2.0f));
    EXPECT_EQ(after, 3);
}

TEST_F(PropertyTest, ParsedTextSetsTheMemberOnlyWhenItScans)
{
    int32_t number = 1;
    PropertyInt intProperty(u"", 0, &number);
    // Leading space is skipped and scanning stops at the first letter, so 17 is taken.
    intProperty.fromString(u" 17xyz");
    EXPECT_EQ(number, 17);
    // The last text is a number, but above INT32_MAX (2147483647). It is refused rather than
    // wrapped or clamped.
    for (const char16_t* bad : {u"abc", u"", u"99999999999"}) {
        intProperty.fromString(bad);
        EXPECT_EQ(number, 17) << std::string(bad, bad + std::char_traits<char16_t>::length(bad)).size();
    }
    uint32_t word = 0;
    PropertyDWORD dword(u"", 0, &word);
    // Words are parsed as hexadecimal without a prefix, matching their text form.
    dword.fromString(u"ff00");
    EXPECT_EQ(word, 0xFF00u);
    dword.fromString(u"zz");
    EXPECT_EQ(word, 0xFF00u);
    double value = 0;
    PropertyDouble doubleProperty(u"", 0, &value);
    doubleProperty.fromString(u"2.5");
    EXPECT_EQ(value, 2.5);
    doubleProperty.fromString(u"x");
    EXPECT_EQ(value, 2.5);
}

TEST_F(PropertyTest, PointerTextNamesResourcesButNeverAddresses)
{
    OxaBase texture;
    engine.resourceManager->addResource(&texture, u"ship");
    OxaBase plain;
    OxaBase* member = &plain;
    PropertyPointer pointer(u"p", 0, member, &OxaBase::classRecord);
    // plain was not added to the resource manager, so it has no resource name to show and appears
    // as its class name with a number.
    EXPECT_EQ(pointer.toStringWithName(), u"p:OxaBase-1");
    pointer.fromString(u"0");
    EXPECT_EQ(member, nullptr);
    EXPECT_EQ(pointer.toString(), u"NULL");
    EXPECT_EQ(pointer.toStringWithName(), u"p:NULL");
    pointer.fromString(u"ship");
    EXPECT_EQ(member, &texture);
    EXPECT_EQ(pointer.toString(), u"ship");
    // Both texts would scan as hexadecimal numbers, but they name no resource, so member keeps
    // what it had.
    pointer.fromString(u"ff");
    pointer.fromString(u"7ffe12345678");
    EXPECT_EQ(member, &texture) << "a typed number never becomes a pointer";
}

TEST_F(PropertyTest, ResourcePointersTravelByName)
{
    OxaBase texture;
    engine.resourceManager->addResource(&texture, u"ship");
    OxaBase* member = &texture;
    OxaBase* none = nullptr;
    PropertyContainer container(u"c", 0);
    container.add(new PropertyPointer(u"", Property::RESOURCE, member, &OxaBase::classRecord));
    container.add(new PropertyPointer(u"", Property::RESOURCE, none, &OxaBase::classRecord));
    Packet packet(Packet::FLAG_SAVEGAME, 16);
    container.serializeValue(packet);
    // The name takes a length byte and four letters, 1 + 4. The null pointer travels as an empty
    // name, one byte more.
    EXPECT_EQ(packet.getLength(), 6) << "a name of four bytes and an empty one";
    packet.rewindToRead();
    member = nullptr;
    container.serializeValue(packet);
    EXPECT_EQ(member, &texture);
    EXPECT_EQ(none, nullptr);

    // A name that the receiver does not know fails the read.
    std::u16string unknown = u"nothing";
    Packet bad(Packet::FLAG_NETWORK, 16);
    bad.doUString(unknown, -1);
    bad.rewindToRead();
    // member still points to the texture here. The failed lookup sets it to null, so the old
    // pointer does not outlast the failure.
    container.serializeValue(bad);
    EXPECT_TRUE(bad.isFailed());
    EXPECT_EQ(member, nullptr);
}

// A savegame never holds an address: a pointer marked raw is written as the
// object's id, as the plain packet writes it, not inline.
TEST_F(PropertyTest, RawPointersInSavegamesTravelAsObjectIds)
{
    OxaBase target;
    target.objectUID = 300;
    OxaBase* member = &target;
    PropertyPointer pointer(u"", Property::RAW_POINTER, member, &OxaBase::classRecord);
    SavegamePacket savegame;
    pointer.serializeValue(savegame);
    // The expected bytes come from calling doPointer2 directly on a packet with flags 0, where no
    // property and no RAW_POINTER flag is involved.
    Packet plain(0, 16);
    plain.doPointer2(member);
    EXPECT_EQ(bytesOf(savegame), bytesOf(plain));
}

}  // namespace
