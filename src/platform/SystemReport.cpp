/*
 * Gathers facts about the machine: the kernel's identity, memory figures and the running
 * processes. Sizes come from "Key: value" tables in /proc, which one helper parses into maps, and
 * from the address space limit of this process. The process list comes from walking the numbered
 * folders of /proc and parsing the stat file in each. A source that cannot be read leaves zeros,
 * empty texts or a missing entry, and the rest is still reported.
 */
#include "platform/SystemReport.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

// "Key:   1234 kB" lines of a /proc file, in bytes.
std::map<std::string, int64_t> readKilobyteTable(const char* path)
{
    std::map<std::string, int64_t> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream rest(line.substr(colon + 1));
        int64_t kilobytes = 0;
        // "VmSize:   1234 kB" becomes 1263616 under "VmSize". A value that does not start with a
        // number is skipped, but a plain count is multiplied as well, so look up keys given in kB.
        if (rest >> kilobytes)
            values[line.substr(0, colon)] = kilobytes * 1024;
    }
    return values;
}

std::string readLinkName(const std::string& path)
{
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return {};
    const std::string target(buffer, size_t(n));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole target.
    return target.substr(target.rfind('/') + 1);
}

// "pid (name) state ppid ...": the name may hold blanks and parentheses, so
// the fields after it are found from the last ')'.
bool readStat(const std::string& folder, ProcessInfo& info)
{
    std::ifstream in(folder + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    // "42 (a) b) S 1" gives the name "a) b", the state S and the parent 1.
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    if (!(rest >> state >> info.parentProcessId))
        return false;
    info.executableName = line.substr(open + 1, close - open - 1);
    return true;
}

}  // namespace

OsVersion osVersion()
{
    utsname names = {};
    if (uname(&names) != 0)
        return {};
    return {names.sysname, names.release, names.version, names.machine};
}

MemoryStatus memoryStatus()
{
    MemoryStatus status;
    const std::map<std::string, int64_t> memory = readKilobyteTable("/proc/meminfo");
    const auto value = [&](const char* key) {
        const auto found = memory.find(key);
        return found == memory.end() ? int64_t(0) : found->second;
    };
    status.totalPhysical = value("MemTotal");
    status.availablePhysical = value("MemAvailable");
    status.totalSwap = value("SwapTotal");
    status.availableSwap = value("SwapFree");
    // The division rounds down: 4100 available of 16000 gives 25 and so a load of 75. The test
    // keeps an unread table from causing a division by zero.
    if (status.totalPhysical > 0)
        status.memoryLoad = int(100 - status.availablePhysical * 100 / status.totalPhysical);

    rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        status.totalVirtual = int64_t(limit.rlim_cur);
    else
        status.totalVirtual = int64_t(1) << 47;  // the user half of a 64-bit address space
    const std::map<std::string, int64_t> self = readKilobyteTable("/proc/self/status");
    const auto used = self.find("VmSize");
    status.availableVirtual = status.totalVirtual - (used == self.end() ? 0 : used->second);
    return status;
}

std::vector<ProcessInfo> listProcesses()
{
    std::vector<ProcessInfo> processes;
    DIR* proc = opendir("/proc");
    if (!proc)
        return processes;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        // Processes are the folders named by a number, and a name of digits alone is also what
        // std::stoi below needs to find a number.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string folder = "/proc/" + name;
        ProcessInfo info;
        info.processId = std::stoi(name);
        // A process may end between the listing and this read; it is then left out.
        if (!readStat(folder, info))
            continue;
        // The executable's own name where we may read it; the kernel's short
        // name otherwise.
        if (std::string exe = readLinkName(folder + "/exe"); !exe.empty())
            info.executableName = exe;
        processes.push_back(std::move(info));
    }
    closedir(proc);
    return processes;
}

}  // namespace platform
