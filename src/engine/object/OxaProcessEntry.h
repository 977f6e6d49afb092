#pragma once

#include "engine/object/OxaBase.h"
#include "platform/SystemReport.h"

#include <memory>
#include <string>
#include <vector>

// One process of the system report's process tree; its children are the
// processes it started.
class OxaProcessEntry : public OxaBase {
public:
    OxaProcessEntry(int processId, int parentProcessId, std::u16string executableName);

    // This entry when its process id matches, else the first match found
    // depth first among its children; null when none.
    OxaProcessEntry* find(int id);
    // Logs this entry under the prefix, then its children, indented.
    void dump(const std::u16string& prefix);

    const int processId;
    const int parentProcessId;
    const std::u16string executableName;
};

// The processes as a tree under a nameless root. A process goes under its
// parent even where the parent is listed after it.
std::unique_ptr<OxaProcessEntry> buildProcessTree(const std::vector<platform::ProcessInfo>& processes);
