/*
 * Turns a flat process list into a tree in one pass: a new entry first collects its waiting
 * children from under the root, then goes under its own parent, or under the root while that
 * parent is unknown.
 */
#include "engine/object/OxaProcessEntry.h"

#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"

OxaProcessEntry::OxaProcessEntry(int processId, int parentProcessId, std::u16string executableName)
    : processId(processId), parentProcessId(parentProcessId), executableName(std::move(executableName))
{
}

OxaProcessEntry* OxaProcessEntry::find(int id)
{
    if (processId == id)
        return this;
    for (BasicLink* child = firstChild; child; child = child->next) {
        if (OxaProcessEntry* found = static_cast<OxaProcessEntry*>(child)->find(id))
            return found;
    }
    return nullptr;
}

void OxaProcessEntry::dump(const std::u16string& prefix)
{
    oxaLog(u"OxaProcessEntry::dump", u"%s%s %s", prefix, u"|_", executableName);
    // A later sibling keeps the bar running down past this entry's children; the last one leaves
    // blanks.
    const std::u16string childPrefix = prefix + (next ? u"| " : u"  ");
    for (BasicLink* child = firstChild; child; child = child->next)
        static_cast<OxaProcessEntry*>(child)->dump(childPrefix);
}

std::unique_ptr<OxaProcessEntry> buildProcessTree(const std::vector<platform::ProcessInfo>& processes)
{
    auto root = std::make_unique<OxaProcessEntry>(-1, -1, u"");
    for (const platform::ProcessInfo& process : processes) {
        auto* entry = new OxaProcessEntry(process.processId, process.parentProcessId,
                                          utf8ToWide(process.executableName));
        // Children met before their parent wait under the root until now.
        for (BasicLink* child = root->firstChild; child;) {
            // Taken before the move, which puts child in another list.
            BasicLink* following = child->next;
            if (static_cast<OxaProcessEntry*>(child)->parentProcessId == entry->processId) {
                root->removeChild(child);
                entry->addChild(child);
            }
            child = following;
        }
        // The entry is not in the tree yet, so a process naming itself as parent, say 0 under 0,
        // lands under the root, not inside itself.
        OxaProcessEntry* parent = root->find(process.parentProcessId);
        (parent ? parent : root.get())->addChild(entry);
    }
    return root;
}
