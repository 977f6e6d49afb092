#pragma once

#include "engine/object/Packet.h"

#include <memory>
#include <unordered_map>
#include <vector>

class OxaBaseRef;

// A packet for savegames and snapshots: an object pointer writes the object
// itself, inline at the place of its first pointer, under a local id private
// to this packet; later pointers to it carry only that id. Whole object
// graphs, shared references and cycles included, thus travel in one packet.
//
// Reading creates the objects through their classes' factories. A read that
// fails deletes every object that it created and no outside tree took (at
// the latest when the packet goes), so the caller drops every pointer it got
// from a failed packet. Objects that were registered with a role when
// written are registered with the current role once the pointer that
// carried them has been read in full.
class SavegamePacket : public Packet {
public:
    explicit SavegamePacket(int capacity = -1);
    ~SavegamePacket() override;

    bool doPointer2(OxaBase*& object) override;
    // Announces an object that its own serialiser writes or reads inline, so
    // that later pointers in the packet can name it.
    void doObjectID(OxaBase* object);
    // Limits what a read may build to objects of these kinds: a class of any
    // other kind fails the read, with a log line, before its object is made.
    // Until called, any class with a factory may be built.
    void limitKindsRead(std::vector<const RuntimeClass*> kinds);

private:
    bool writePointer(OxaBase* object);
    OxaBase* readObject(int32_t localID);
    bool isKindRead(const RuntimeClass& record) const;
    // After the outermost pointer: registers what it brought, or discards
    // everything read when the packet has failed.
    void finishRead();
    void discardObjectsRead();

    std::unordered_map<const OxaBase*, int32_t> objectToLocalID;
    std::unordered_map<int32_t, OxaBase*> localIDToObject;
    int32_t nextLocalID = 1;
    // Weak references to the objects created, so that objects the caller has
    // deleted in the meantime are left alone.
    std::vector<std::unique_ptr<OxaBaseRef>> created;
    std::vector<OxaBase*> toRegister;
    std::vector<const RuntimeClass*> kindsRead;
    int depth = 0;
};
