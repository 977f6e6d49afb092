/*
 * Turns single members of an object into packet data and text and back, each through a property
 * that keeps the member's address and works on it in place. Packet coding goes through
 * serializeValue: a container calls it on the children whose flags allow it, and a nested
 * container passes the call on. For ints, hex words, floats and doubles, text goes through the
 * scan helpers, which give nothing on bad input, so the member is written only after a successful
 * parse. The bind functions at the end build properties with usual flags and append them to a
 * container, and that order is the order of coding.
 */
#include "engine/object/Property.h"

#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "engine/object/ChildIterator.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

OXA_REGISTER_CLASS_NO_FACTORY(Property, OxaBase);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyInt, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyDWORD, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyUColor, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyFloat, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyDouble, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyBool, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyUString, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyPointer, Property);
OXA_REGISTER_CLASS_NO_FACTORY(PropertyContainer, Property);

namespace {

// The text parsers take what a scanf conversion would: leading blanks, then
// the longest number; a text without one, or with one out of range, gives
// nothing.
template <class T, class Convert>
std::optional<T> scan(const std::u16string& text, Convert convert)
{
    const std::string bytes = wideToUtf8(text);
    char* end = nullptr;
    // The strto functions set errno on failure but never clear it, so an ERANGE left by an earlier
    // call would otherwise reject a good number.
    errno = 0;
    const auto value = convert(bytes.c_str(), &end);
    // An end pointer that has not moved means no number was found. Text after the number is
    // ignored, so "12abc" gives 12.
    if (end == bytes.c_str() || errno == ERANGE)
        return std::nullopt;
    return T(value);
}

std::optional<int32_t> scanInt(const std::u16string& text)
{
    const auto value = scan<long long>(text, [](const char* s, char** end) { return std::strtoll(s, end, 10); });
    // Parsing in the wider type lets the range be tested before narrowing: "3000000000" fits a
    // long long but is above INT32_MAX, so it gives nothing instead of wrapping to a negative int.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return int32_t(*value);
}

std::optional<uint32_t> scanHex(const std::u16string& text)
{
    const auto value =
        scan<unsigned long long>(text, [](const char* s, char** end) { return std::strtoull(s, end, 16); });
    // strtoull accepts a minus sign and negates in unsigned arithmetic, so "-ffffffffffffffff"
    // would come out as 1 and pass the range test. Hence a minus anywhere in the text rejects it.
    if (!value || *value > UINT32_MAX || wideToUtf8(text).find('-') != std::string::npos)
        return std::nullopt;
    return uint32_t(*value);
}

// "%.9lf" without the trailing zeros, but with one digit after the point.
std::u16string trimmedDecimal(double value)
{
    std::u16string text = formatString(u"%.9lf", value);
    // Infinities and NaNs print without a point and are returned as they are. For the rest, the
    // point guarantees that the loop below stops: 0.5 goes from "0.500000000" to "0.5", and 2 is
    // cut to "2." and then gets its zero back as "2.0".
    if (text.find(u'.') == std::u16string::npos)
        return text;
    while (text.back() == u'0')
        text.pop_back();
    if (text.back() == u'.')
        text += u'0';
    return text;
}

}  // namespace

Property::Property(std::u16string name, int flags) : flags(flags), name(std::move(name)) {}

void Property::netSerialize(Packet& packet)
{
    // Each flag counts only against its own kind of packet; one that is neither network nor
    // savegame passes. PropertyContainer::serializeValue is stricter and skips a child with either
    // flag whatever the packet.
    if (((flags & NOT_NETWORK) && (packet.flags & Packet::FLAG_NETWORK)) ||
        ((flags & NOT_SAVEGAME) && (packet.flags & Packet::FLAG_SAVEGAME)))
        return;
    for (ChildIterator it(this); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->netSerialize(packet);
}

std::u16string Property::toStringWithName() const
{
    return formatString(u"%s:%s", name, toString());
}

PropertyInt::PropertyInt(std::u16string name, int flags, int32_t* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyInt::serializeValue(Packet& packet)
{
    // Nothing coded here tells which form was used, so the writing and the reading property must
    // agree on UNSIGNED.
    if (flags & UNSIGNED)
        packet.doUInt(*member);
    else
        packet.doInt(*member);
}

std::u16string PropertyInt::toString() const
{
    return formatString(u"%d", *member);
}

void PropertyInt::fromString(const std::u16string& text)
{
    if (const auto value = scanInt(text))
        *member = *value;
}

PropertyDWORD::PropertyDWORD(std::u16string name, int flags, uint32_t* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyDWORD::serializeValue(Packet& packet)
{
    packet.doDWORD(*member);
}

std::u16string PropertyDWORD::toString() const
{
    return formatString(u"%08x", *member);
}

void PropertyDWORD::fromString(const std::u16string& text)
{
    if (const auto value = scanHex(text))
        *member = *value;
}

PropertyFloat::PropertyFloat(std::u16string name, int flags, float* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyFloat::serializeValue(Packet& packet)
{
    if (flags & HALF_FLOAT)
        packet.doFloat16(*member);
    else
        packet.doFloat(*member);
}

std::u16string PropertyFloat::toString() const
{
    // The float is widened to double first, so nine decimals can show its rounding: 0.1f reads
    // "0.100000001".
    return trimmedDecimal(*member);
}

void PropertyFloat::fromString(const std::u16string& text)
{
    if (const auto value = scan<float>(text, [](const char* s, char** end) { return std::strtof(s, end); }))
        *member = *value;
}

PropertyDouble::PropertyDouble(std::u16string name, int flags, double* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyDouble::serializeValue(Packet& packet)
{
    if (!(flags & HALF_FLOAT) || packet.bWholeValues) {
        packet.doDoubleAsFloat(*member);
        return;
    }
    float single = float(*member);
    packet.doFloat16(single);
    // A read stores what arrived, and a plain write also stores the narrowed value back into the
    // member. Only a packet that is both writing and describing leaves the double untouched.
    if (!packet.bWriting || !packet.bDescribing)
        *member = single;
}

std::u16string PropertyDouble::toString() const
{
    return trimmedDecimal(*member);
}

void PropertyDouble::fromString(const std::u16string& text)
{
    if (const auto value = scan<double>(text, [](const char* s, char** end) { return std::strtod(s, end); }))
        *member = *value;
}

PropertyBool::PropertyBool(std::u16string name, int flags, bool* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyBool::serializeValue(Packet& packet)
{
    packet.doBool(*member);
}

std::u16string PropertyBool::toString() const
{
    return *member ? u"\u000E" : u"\u000D";
}

std::u16string PropertyBool::toStringWithName() const
{
    return formatString(u"%s:%s", name, *member ? u"true" : u"false");
}

PropertyUString::PropertyUString(std::u16string name, int flags, std::u16string* member)
    : Property(std::move(name), flags), member(member)
{
}

void PropertyUString::serializeValue(Packet& packet)
{
    packet.doUString(*member, -1);
}

PropertyPointer::PropertyPointer(std::u16string name, int flags, PointerSlot member,
                                 const RuntimeClass* expectedClass)
    : Property(std::move(name), flags), member(member), expectedClass(expectedClass)
{
}

void PropertyPointer::serializeValue(Packet& packet)
{
    OxaBase* value = getValue();
    // RESOURCE is tested first and so wins over RAW_POINTER. The qualified call below runs
    // Packet's own doPointer2 even when the packet is of a derived class that overrides it.
    if (flags & RESOURCE)
        packet.doResourcePointer2(value);
    else if ((flags & RAW_POINTER) && (packet.flags & Packet::FLAG_SAVEGAME))
        packet.Packet::doPointer2(value);
    else
        packet.doPointer2(value);
    // A read object of the wrong class fails the packet and is replaced by null, which is then
    // stored, so the member does not keep its old pointer. expectedClass is dereferenced here and
    // must not be null.
    if (!packet.bWriting && value && !value->getClass()->isKindOf(*expectedClass)) {
        packet.fail();
        value = nullptr;
    }
    // This second test is the slot's own: an object that passed the class test but is not of the
    // member's C++ type also fails the packet, and the slot then keeps its old value.
    if (!setValue(value))
        packet.fail();
}

std::u16string PropertyPointer::toString() const
{
    OxaBase* value = getValue();
    if (!value)
        return u"NULL";
    std::u16string resourceName = OXA_OBJECTS->resourceManager->getName(value);
    if (!resourceName.empty())
        return resourceName;
    return formatString(u"%08lx", uint64_t(reinterpret_cast<uintptr_t>(value)));
}

void PropertyPointer::fromString(const std::u16string& text)
{
    // Names are tried before numbers, so a resource called "0" would be chosen over null. A
    // resource that the member's type refuses changes nothing.
    if (OxaBase* resource = OXA_OBJECTS->resourceManager->find(false, text)) {
        setValue(resource);
        return;
    }
    // Any hex zero clears the pointer, "00000000" included. The "NULL" that toString shows is not
    // a hex number and does not.
    if (const auto value = scanHex(text); value && *value == 0)
        setValue(nullptr);
}

std::u16string PropertyPointer::toStringWithName() const
{
    OxaBase* value = getValue();
    if (!value)
        return formatString(u"%s:NULL", name);
    return formatString(u"%s:%s%d", name, value->getClass()->getName(), value->objectUID);
}

bool PropertyPointer::setValue(OxaBase* object)
{
    return member.write(object);
}

PropertyContainer::PropertyContainer(std::u16string name, int flags) : Property(std::move(name), flags) {}

void PropertyContainer::serializeValue(Packet& packet)
{
    for (ChildIterator it(this); !it.bDone; it.next()) {
        Property* property = static_cast<Property*>(it.current);
        const int f = property->flags;
        // A skipped child leaves no trace in the packet, and neither names nor a count are coded,
        // so both ends need matching children in the same order.
        if ((f & (NOT_NETWORK | NOT_SAVEGAME)) || ((f & WRITE_ONLY) && !packet.bWriting) ||
            ((f & READ_ONLY) && packet.bWriting))
            continue;
        property->serializeValue(packet);
    }
}

std::u16string PropertyContainer::toString() const
{
    return firstChild ? u"..." : u"(empty)";
}

std::u16string PropertyContainer::toStringWithName() const
{
    std::u16string text = name + u"(";
    for (ChildIterator it(const_cast<PropertyContainer*>(this)); !it.bDone; it.next()) {
        // Only a child with a sibling before it gets a comma: a vector bound as "pos" reads
        // "pos(x:1.0,y:2.0)".
        if (it.current->prev)
            text += u',';
        text += static_cast<Property*>(it.current)->toStringWithName();
    }
    return text + u")";
}

void bindPropertyInt(int32_t& member, PropertyContainer& container, const std::u16string& name)
{
    // The property keeps this address, so the member must stay in place for as long as the
    // property is used.
    container.add(new PropertyInt(name, 0, &member));
}

void bindPropertyDWORD(uint32_t& member, PropertyContainer& container, const std::u16string& name)
{
    container.add(new PropertyDWORD(name, 0, &member));
}

void bindPropertyFloat(float& member, PropertyContainer& container, const std::u16string& name)
{
    container.add(new PropertyFloat(name, Property::HALF_FLOAT, &member));
}

void bindPropertyDouble(double& member, PropertyContainer& container, const std::u16string& name)
{
    container.add(new PropertyDouble(name, Property::HALF_FLOAT, &member));
}

void bindPropertyBool(bool& member, PropertyContainer& container, const std::u16string& name)
{
    container.add(new PropertyBool(name, 0, &member));
}

void bindPropertyUString(std::u16string& member, PropertyContainer& container, const std::u16string& name)
{
    container.add(new PropertyUString(name, 0, &member));
}

void bindPropertyPointer(PointerSlot member, PropertyContainer& container, const std::u16string& name)
{
    // With the root class as the expected one, the class test lets every engine object through,
    // and the slot's cast alone decides what the member accepts.
    container.add(new PropertyPointer(name, 0, member, &OxaBase::classRecord));
}

void bindPropertyVector2(Vec2& member, PropertyContainer& container, const std::u16string& name)
{
    PropertyContainer* vector = container.add(new PropertyContainer(name, 0));
    bindPropertyFloat(member.x, *vector, u"x");
    bindPropertyFloat(member.y, *vector, u"y");
}
