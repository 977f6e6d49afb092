#pragma once

class OxaBase;

// How code that knows only engine objects reaches a typed pointer member
// (an Enemy*, a Sound*): it reads the member as an engine object and stores an
// engine object only when it is of the member's type.
struct PointerSlot {
    void* member = nullptr;
    OxaBase* (*get)(const void* member) = nullptr;
    // False, leaving the member alone, when the object is not of its type.
    bool (*set)(void* member, OxaBase* object) = nullptr;

    OxaBase* read() const { return get(member); }
    bool write(OxaBase* object) const { return set(member, object); }
};

template <class T>
PointerSlot pointerSlotOf(T*& member)
{
    PointerSlot slot;
    slot.member = &member;
    slot.get = [](const void* at) -> OxaBase* { return *static_cast<T* const*>(at); };
    slot.set = [](void* at, OxaBase* object) {
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed)
            return false;
        *static_cast<T**>(at) = typed;
        return true;
    };
    return slot;
}
