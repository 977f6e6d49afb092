/*
 * Keeps weak references as child nodes and sends them as a flag, then pointers closed by a null
 * one, so no count travels.
 */
#include "game/enemies/ReplicatedPointerList.h"

#include "engine/object/Packet.h"
#include "game/core/GameObject.h"

void ReplicatedPointerList::append(OxaBase* target)
{
    addChild(new ObjectRefNode(target));
}

std::vector<OxaBase*> ReplicatedPointerList::targets() const
{
    std::vector<OxaBase*> live;
    for (const BasicLink* link = firstChild; link; link = link->next) {
        if (OxaBase* target = static_cast<const ObjectRefNode*>(link)->target())
            live.push_back(target);
    }
    return live;
}

void ReplicatedPointerList::netSerializeContents(Packet& packet)
{
    bool bAny = firstChild != nullptr;
    packet.doBool(bAny);
    if (packet.bWriting) {
        if (!bAny)
            return;
        // Dead targets and those without a positive UID are left out, so a true flag may be
        // followed by the closing null alone.
        for (OxaBase* target : targets()) {
            if (target->objectUID > 0)
                packet.doPointer2(target);
        }
        OxaBase* end = nullptr;
        packet.doPointer2(end);
        return;
    }
    // Reading replaces the old nodes even when the sender's list is empty.
    deleteAllChildren();
    if (!bAny)
        return;
    OxaBase* target = nullptr;
    while (!packet.isFailed() && packet.doPointer2(target))
        append(target);
}
