#pragma once

#include "engine/base/Vec2.h"
#include "engine/object/OxaBase.h"
#include "engine/object/PointerSlot.h"

#include <cstdint>
#include <string>

class Packet;

// A named, flagged view of one member of an object: it codes the member into
// and out of packets and shows it as text. The property never owns the
// member. An object describes its data by adding properties to a container
// (addPropertiesTo); the arguments of replicated calls are described the same
// way with unnamed properties.
class Property : public OxaBase {
public:
    enum Flags {
        NOT_NETWORK = 0x1,   // never coded by a container
        NOT_SAVEGAME = 0x2,  // never coded by a container
        HALF_FLOAT = 0x4,    // floats and doubles as 16-bit floats
        RESOURCE = 0x20,     // pointers as resource names
        UNSIGNED = 0x40,     // ints as unsigned variable-length integers
        // Pointers in savegames by their object id, not inline. (A raw
        // pointer value never leaves the program.)
        RAW_POINTER = 0x100,
        WRITE_ONLY = 0x200,  // coded only while the packet is written
        READ_ONLY = 0x400,   // coded only while the packet is read
    };

    Property(std::u16string name, int flags);

    OXA_DECLARE_CLASS()

    // Codes no value of its own: the children, unless the packet is of a
    // kind this property is left out of.
    void netSerialize(Packet& packet) override;

    virtual void serializeValue(Packet&) {}
    virtual std::u16string toString() const { return {}; }
    // Text that does not parse leaves the member as it is.
    virtual void fromString(const std::u16string&) {}
    virtual std::u16string toStringWithName() const;
    // The member the property views, or null for a group.
    virtual const void* memberAddress() const { return nullptr; }

    const int flags;
    const std::u16string name;
};

class PropertyInt : public Property {
public:
    PropertyInt(std::u16string name, int flags, int32_t* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;

    const void* memberAddress() const override { return member; }

    int32_t* const member;
};

class PropertyDWORD : public Property {
public:
    PropertyDWORD(std::u16string name, int flags, uint32_t* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;

    const void* memberAddress() const override { return member; }

    uint32_t* const member;
};

// An ARGB colour: coded and shown as a 32-bit word.
class PropertyUColor : public PropertyDWORD {
public:
    using PropertyDWORD::PropertyDWORD;
    OXA_DECLARE_CLASS()
};

class PropertyFloat : public Property {
public:
    PropertyFloat(std::u16string name, int flags, float* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;

    const void* memberAddress() const override { return member; }

    float* const member;
};

// Travels as a float: writing leaves the member at float precision, so the
// writer keeps the value that the reader gets.
class PropertyDouble : public Property {
public:
    PropertyDouble(std::u16string name, int flags, double* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;

    const void* memberAddress() const override { return member; }

    double* const member;
};

class PropertyBool : public Property {
public:
    PropertyBool(std::u16string name, int flags, bool* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    // One control character that the debug font draws as a tick or a cross.
    std::u16string toString() const override;
    std::u16string toStringWithName() const override;

    const void* memberAddress() const override { return member; }

    bool* const member;
};

class PropertyUString : public Property {
public:
    PropertyUString(std::u16string name, int flags, std::u16string* member);
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override { return *member; }
    void fromString(const std::u16string& text) override { *member = text; }

    const void* memberAddress() const override { return member; }

    std::u16string* const member;
};

// A pointer to an engine object, coded as its object id, or as its resource
// name with RESOURCE. A read object that is not of the expected class fails
// the read.
class PropertyPointer : public Property {
public:
    PropertyPointer(std::u16string name, int flags, PointerSlot member, const RuntimeClass* expectedClass);
    template <class T>
    PropertyPointer(std::u16string name, int flags, T*& member, const RuntimeClass* expectedClass)
        : PropertyPointer(std::move(name), flags, pointerSlotOf(member), expectedClass)
    {
    }
    OXA_DECLARE_CLASS()
    void serializeValue(Packet& packet) override;
    // The resource name, else the address, else "NULL".
    std::u16string toString() const override;
    // A resource name, or "0" for null. Other numbers are ignored: a pointer
    // is never made out of typed text.
    void fromString(const std::u16string& text) override;
    std::u16string toStringWithName() const override;
    // An object that is not of the member's type leaves it alone; false then.
    virtual bool setValue(OxaBase* object);

    OxaBase* getValue() const { return member.read(); }
    const void* memberAddress() const override { return member.member; }

    const PointerSlot member;
    const RuntimeClass* const expectedClass;
};

// A named group of properties: its children.
class PropertyContainer : public Property {
public:
    PropertyContainer(std::u16string name, int flags);
    OXA_DECLARE_CLASS()
    // The live, active children whose flags let them into this packet.
    void serializeValue(Packet& packet) override;
    std::u16string toString() const override;
    std::u16string toStringWithName() const override;

    // Appends the property and returns it.
    template <class P>
    P* add(P* property)
    {
        addChild(property);
        return property;
    }
};

void bindPropertyInt(int32_t& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyDWORD(uint32_t& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyFloat(float& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyDouble(double& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyBool(bool& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyUString(std::u16string& member, PropertyContainer& container, const std::u16string& name);
void bindPropertyPointer(PointerSlot member, PropertyContainer& container, const std::u16string& name);
// A container of its own holding the floats "x" and "y".
void bindPropertyVector2(Vec2& member, PropertyContainer& container, const std::u16string& name);
template <class T>
void bindPropertyPointer(T*& member, PropertyContainer& container, const std::u16string& name)
{
    bindPropertyPointer(pointerSlotOf(member), container, name);
}
