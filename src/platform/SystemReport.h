#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the log tells about the machine the program runs on. Texts are UTF-8.
namespace platform {

struct OsVersion {
    std::string name;  // "Linux"; empty when unknown
    std::string release;
    std::string version;
    std::string machine;
};

// Sizes in bytes; 0 where the system does not tell.
struct MemoryStatus {
    int memoryLoad = 0;  // percent of the physical memory in use
    int64_t totalPhysical = 0;
    int64_t availablePhysical = 0;
    int64_t totalSwap = 0;
    int64_t availableSwap = 0;
    int64_t totalVirtual = 0;  // the process's address space
    int64_t availableVirtual = 0;
};

struct ProcessInfo {
    int processId = 0;
    int parentProcessId = 0;
    std::string executableName;  // the file name alone
};

OsVersion osVersion();
MemoryStatus memoryStatus();
// Every process the system lists; empty when the list cannot be read.
std::vector<ProcessInfo> listProcesses();

}  // namespace platform
