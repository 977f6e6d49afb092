/*
 * Saves and restores a graph of objects through pointers coded as packet-local ids. The first
 * mention of an object carries its class, contents and registered bit inline; later mentions carry
 * the id alone. Reading creates objects through their class factories and holds back registration
 * until the outermost pointer is complete. A failed read deletes everything it created, so a
 * half-read graph never reaches the role.
 */
#include "engine/object/SavegamePacket.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"

#include <algorithm>
#include <utility>

namespace {

// Objects nest one level per inline pointer; a deeper packet is refused
// rather than allowed to exhaust the stack.
constexpr int MAX_DEPTH = 1000;

// Takes a tree off the role without a network delete: its objects never got
// to the peers as a whole.
void unregisterTree(OxaBase* object)
{
    if (object->isValidUID() && THEROLE)
        THEROLE->unregisterObject(object);
    for (BasicLink* child = object->firstChild; child; child = child->next)
        unregisterTree(static_cast<OxaBase*>(child));
}

}  // namespace

SavegamePacket::SavegamePacket(int capacity) : Packet(FLAG_SAVEGAME, capacity) {}

// A read can also fail after the outermost pointer has been read in full,
// for instance when a typed pointer names an object of another class: what
// it created goes with the packet.
SavegamePacket::~SavegamePacket()
{
    if (!bWriting && isFailed())
        discardObjectsRead();
}

bool SavegamePacket::doPointer2(OxaBase*& object)
{
    if (bWriting)
        return writePointer(object);
    int32_t localID = 0;
    doUInt(localID);
    // Id 0 stands for a null pointer, which is what writePointer emits for one.
    if (localID == 0 || isFailed()) {
        object = nullptr;
        return false;
    }
    const auto known = localIDToObject.find(localID);
    if (known != localIDToObject.end()) {
        object = known->second;
        return true;
    }
    // Only a pointer to a new object recurses, so known ids are resolved above whatever the depth.
    if (depth >= MAX_DEPTH) {
        fail();
        object = nullptr;
        return false;
    }
    ++depth;
    object = readObject(localID);
    // Depth returns to 0 only when the outermost pointer is done, so nested reads neither register
    // nor discard anything.
    if (--depth == 0)
        finishRead();
    // By now finishRead may have deleted the object, so its address must not reach the caller.
    if (isFailed())
        object = nullptr;
    return object != nullptr;
}

bool SavegamePacket::writePointer(OxaBase* object)
{
    int32_t localID = 0;
    if (!object) {
        doUInt(localID);
        return false;
    }
    const auto known = objectToLocalID.find(object);
    const bool bNew = known == objectToLocalID.end();
    localID = bNew ? nextLocalID++ : known->second;
    doUInt(localID);
    if (!bNew)
        return true;
    // Entered before the contents are written, so cycles end: if A points to B and B back to A,
    // the packet holds A's id, B's id within A's contents, then A's id alone.
    objectToLocalID.emplace(object, localID);
    const RuntimeClass* record = object->getClass();
    OXA_ASSERT(record->factory != nullptr);
    doClassID(record);
    object->netSerializeContents(*this);
    // Follows the contents, which include any nested objects; readObject must read in the same
    // order.
    bool bRegistered = object->isValidUID();
    doBool(bRegistered);
    return true;
}

OxaBase* SavegamePacket::readObject(int32_t localID)
{
    const RuntimeClass* record = nullptr;
    doClassID(record);
    // Checked before the factory runs, because the class comes from the packet and may be unknown,
    // impossible to create or no OxaBase.
    if (!record || !record->factory || !record->isKindOf(OxaBase::classRecord)) {
        fail();
        return nullptr;
    }
    if (!isKindRead(*record)) {
        oxaLog(u"SavegamePacket::readObject", u"Refused a saved object of class %s.", record->getName());
        fail();
        return nullptr;
    }
    OxaBase* object = dynamic_cast<OxaBase*>(record->factory());
    OXA_ASSERT(object != nullptr);
    created.push_back(std::make_unique<OxaBaseRef>());
    created.back()->set(object);
    // Must precede reading the contents, so that a pointer back to this object finds it instead of
    // creating a second one.
    localIDToObject.emplace(localID, object);
    object->netSerializeContents(*this);
    bool bRegistered = false;
    doBool(bRegistered);
    if (bRegistered)
        toRegister.push_back(object);
    return object;
}

void SavegamePacket::limitKindsRead(std::vector<const RuntimeClass*> kinds)
{
    kindsRead = std::move(kinds);
}

bool SavegamePacket::isKindRead(const RuntimeClass& record) const
{
    // An empty list admits every class; otherwise a class passes when it or a registry ancestor is
    // listed.
    return kindsRead.empty() || std::any_of(kindsRead.begin(), kindsRead.end(), [&record](const RuntimeClass* kind) {
               return record.isKindOf(*kind);
           });
}

void SavegamePacket::finishRead()
{
    if (isFailed()) {
        discardObjectsRead();
        return;
    }
    for (OxaBase* object : toRegister) {
        object->netPostReplicate();
        object->netPostInitialState();
        // The post-read callbacks above run even without a role; only registration needs one.
        if (THEROLE)
            THEROLE->registerObject(object, 0);
    }
    toRegister.clear();
}

void SavegamePacket::discardObjectsRead()
{
    // Both containers hold plain pointers to objects that are about to be deleted.
    toRegister.clear();
    localIDToObject.clear();
    // Deleting a tree clears the references to its members on the way.
    for (const auto& reference : created) {
        // Only objects without a parent are deleted here, since their children go with them; a
        // reference already cleared is skipped.
        if (OxaBase* object = reference->target; object && !object->parent) {
            unregisterTree(object);
            delete object;
        }
    }
    created.clear();
}

// Gives an object that already exists a local id without coding its contents, so later pointers to
// it can be coded as the id alone. It is not added to created, so discardObjectsRead does not
// treat it as something this packet made.
void SavegamePacket::doObjectID(OxaBase* object)
{
    int32_t localID = 0;
    if (bWriting) {
        if (objectToLocalID.find(object) == objectToLocalID.end()) {
            localID = nextLocalID++;
            objectToLocalID.emplace(object, localID);
        }
        doUInt(localID);
        return;
    }
    doUInt(localID);
    if (!isFailed())
        localIDToObject.emplace(localID, object);
}
