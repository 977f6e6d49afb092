#pragma once

#include <span>
#include <string_view>

// A class that later work of the game replaces holds its place meanwhile
// under its own name, does the least its callers need, and says so in the
// log the first time it is used. The list names every one still present.
struct StandInRecord {
    std::u16string_view className;
    std::u16string_view standsInFor;
};

std::span<const StandInRecord> standIns();

// Logs, once per class and run, that the class is a stand-in. The class must
// be listed.
void noteStandIn(std::u16string_view className);
