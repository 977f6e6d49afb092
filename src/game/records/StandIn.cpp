/*
 * Links records into a list from their constructors, logs a record at its first use and returns
 * the linked names.
 */
#include "game/records/StandIn.h"

#include "engine/base/Logger.h"

#include <algorithm>

namespace {

// Constant-initialised, so that it is empty before any record registers.
const StandIn* standIns = nullptr;

}  // namespace

StandIn::StandIn(const char16_t* name, const char16_t* missing) : name(name), missing(missing), next(standIns)
{
    standIns = this;
}

void StandIn::noteUse()
{
    if (bNoted)
        return;
    bNoted = true;
    oxaLog(u"StandIn::noteUse", u"%s is a stand-in: %s", name, missing);
}

std::vector<std::u16string> StandIn::listNames()
{
    std::vector<std::u16string> names;
    for (const StandIn* record = standIns; record; record = record->next)
        names.emplace_back(record->name);
    // The list runs from the newest record back, and static construction order across source files
    // is not fixed; sorting makes the result steady.
    std::sort(names.begin(), names.end());
    return names;
}
