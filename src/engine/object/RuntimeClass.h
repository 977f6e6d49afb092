#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class RuntimeClass;
class RuntimeClassManager;

// Anything whose class is registered: it answers its own class record, and
// objects made through the registry are deleted through this base.
class RuntimeObject {
public:
    virtual ~RuntimeObject() = default;
    virtual const RuntimeClass* getClass() const = 0;
};

// Makes one object of a class with its default constructor; null when the
// allocation fails.
using ClassFactory = RuntimeObject* (*)();

// One record per registered class: a static object that lives for the whole
// run. Peers and savegames name a class by its wire index or its id, so the
// set of registered names is part of the wire format.
class RuntimeClass {
public:
    // Registers the record. A parent that is the record itself makes a root.
    // Only static initialisers (and tests, with a registry of their own) build
    // records.
    RuntimeClass(uint32_t id, std::u16string name, const RuntimeClass* parent, ClassFactory factory,
                 RuntimeClassManager& registry);
    RuntimeClass(uint32_t id, std::u16string name, const RuntimeClass* parent, ClassFactory factory);
    virtual ~RuntimeClass() = default;
    RuntimeClass(const RuntimeClass&) = delete;
    RuntimeClass& operator=(const RuntimeClass&) = delete;

    std::u16string getName() const { return name; }

    // True for this record and each of its registry ancestors. The registered
    // parent decides, not the C++ base class.
    bool isKindOf(const RuntimeClass& other) const;

    // h = h * 33 + unit over the UTF-16 units, wrapping at 2^32.
    static uint32_t idOfName(std::u16string_view name);
    // "_" and the id as eight lowercase hexadecimal digits.
    static std::u16string nameOfId(uint32_t id);

    const std::u16string name;
    const uint32_t id;
    int index = -1;  // wire index: position in classArray once numbered
    const ClassFactory factory;
    RuntimeClass* next = nullptr;  // registered just before this one
    const RuntimeClass* parent;

private:
    template <class T, class From>
    friend T* objectCast(From* object);

    // Whether the objects answering this record are of the C++ class whose
    // own record is kind, for each kind asked so far (see objectCast).
    mutable std::vector<std::pair<const RuntimeClass*, bool>> kindsAsked;
};

// dynamic_cast<T*>(object) without asking C++ for each object. An object
// answers the record of its own class, or of its nearest ancestor that
// declares one: when T declares its own record, every object answering a given
// record is a T or none is, so the answer is asked once per record and kept
// there. For a T that shares its ancestor's record, the record cannot tell.
template <class T, class From>
T* objectCast(From* object)
{
    using Class = std::remove_const_t<T>;
    if constexpr (!std::is_same_v<decltype(&Class::getClass), const RuntimeClass* (Class::*)() const>) {
        return dynamic_cast<T*>(object);
    } else {
        if (!object)
            return nullptr;
        const RuntimeClass* record = object->getClass();
        if (record == &Class::classRecord)
            return static_cast<T*>(object);
        for (const auto& [kind, bIs] : record->kindsAsked) {
            if (kind == &Class::classRecord)
                return bIs ? static_cast<T*>(object) : nullptr;
        }
        T* typed = dynamic_cast<T*>(object);
        record->kindsAsked.emplace_back(&Class::classRecord, typed != nullptr);
        return typed;
    }
}

// The registry of every class record.
class RuntimeClassManager {
public:
    // The program's registry, created empty on first use.
    static RuntimeClassManager* getInstance();

    void registerClass(RuntimeClass& record);

    // Numbers the records by ordinal order of their names; does nothing once
    // numbered. Two records of one name set bBadClasses.
    void buildClassArray();

    // Null when no record has that wire index or id. Among records that share
    // an id the newest wins.
    const RuntimeClass* findByIndex(int index) const;
    const RuntimeClass* findById(uint32_t id) const;

    bool bBadClasses = false;
    std::vector<RuntimeClass*> classArray;
    RuntimeClass* classList = nullptr;  // the newest record
};

template <class T>
RuntimeObject* createRuntimeObject()
{
    return new (std::nothrow) T();
}

// Inside the public part of a registered class: its record and the getClass
// that answers it.
#define OXA_DECLARE_CLASS()                                                  \
    static RuntimeClass classRecord;                                         \
    const RuntimeClass* getClass() const override { return &classRecord; }

// Registration under the class's own name; Parent may be the class itself for
// a root. The _NO_FACTORY form is for classes never created by number.
#define OXA_REGISTER_CLASS(Class, Parent)                                                                    \
    RuntimeClass Class::classRecord(RuntimeClass::idOfName(u"" #Class), u"" #Class, &Parent::classRecord, \
                                    &createRuntimeObject<Class>)
#define OXA_REGISTER_CLASS_NO_FACTORY(Class, Parent) \
    RuntimeClass Class::classRecord(RuntimeClass::idOfName(u"" #Class), u"" #Class, &Parent::classRecord, nullptr)

// Registration under a fixed id, which is a wire and savegame constant.
#define OXA_REGISTER_CLASS_ID(Class, fixedId, Parent)                                                     \
    RuntimeClass Class::classRecord(fixedId, RuntimeClass::nameOfId(fixedId), &Parent::classRecord, \
                                    &createRuntimeObject<Class>)
