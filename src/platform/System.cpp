/*
 * Answers questions about the user, the machine and running processes from environment variables,
 * the password database, /proc and POSIX calls, and does small file operations. Lookups and file
 * operations tell a failure by their return value: an empty string, false or an enum value. The
 * helpers in the unnamed namespace set shared conventions: an environment variable set to nothing
 * counts as unset, and a link that cannot be read in full gives an empty string. The search for
 * another instance builds on them while it walks /proc.
 */
#include "platform/System.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string readLink(const std::string& path)
{
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminating zero and cuts a long target without an error, so a completely
    // filled buffer counts as a failure; 4095 bytes still pass.
    if (n <= 0 || size_t(n) >= buffer.size())
        return {};
    return std::string(buffer.data(), size_t(n));
}

std::string realPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    // realpath was given no buffer and so allocated this one with malloc.
    std::free(resolved);
    return result;
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::string executablePath()
{
    return readLink("/proc/self/exe");
}

std::string dataHomeFolder()
{
    if (const char* xdg = environment("XDG_DATA_HOME"))
        return xdg;
    if (const char* home = environment("HOME"))
        return std::string(home) + "/.local/share";
    if (const passwd* entry = getpwuid(getuid()))
        return std::string(entry->pw_dir) + "/.local/share";
    return {};
}

std::string currentDirectory()
{
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

bool makeDirectory(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0;
}

bool copyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = ok && std::fwrite(buffer, 1, n, out) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // fclose writes out what is still buffered, so a full disk may show up only here. It stands
    // before `ok` so that the file is closed after a failed copy too.
    return std::fclose(out) == 0 && ok;
}

MoveResult moveFileUnlessTaken(const std::string& from, const std::string& to)
{
    // The kernel tests and renames in one step, so a file that appears in between cannot be
    // overwritten, as it could be after a separate existence check.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return MoveResult::MOVED;
    return errno == EEXIST ? MoveResult::NAME_TAKEN : MoveResult::FAILED;
}

std::string computerName()
{
    // Zero-filled and one byte larger than the size passed, so a name cut short still ends in a
    // zero.
    char buffer[256] = {};
    return gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string();
}

std::string userName()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return entry->pw_name;
    if (const char* user = environment("USER"))
        return user;
    return {};
}

std::string systemLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable with a value decides, even when it names no language: LC_ALL=C gives
        // an empty result although LANG may be de_DE.UTF-8, which alone would give "de".
        const char* value = environment(name);
        if (!value)
            continue;
        const bool bLetters = std::strlen(value) >= 2 && value[0] >= 'a' && value[0] <= 'z' &&
                              value[1] >= 'a' && value[1] <= 'z';
        return bLetters ? std::string(value, 2) : std::string();
    }
    return {};
}

bool isAnotherInstanceRunning()
{
    return isAnotherInstanceOf("/proc/self/exe");
}

bool isAnotherInstanceOf(const std::string& path)
{
    struct stat program {};
    if (stat(path.c_str(), &program) != 0)
        return false;
    const std::string fileName = baseName(realPath(path));
    DIR* proc = opendir("/proc");
    if (!proc)
        return false;
    const std::string self = std::to_string(getpid());
    bool bFound = false;
    while (const dirent* entry = readdir(proc)) {
        const char* name = entry->d_name;
        if (name[0] < '0' || name[0] > '9' || self == name)
            continue;
        const std::string exe = std::string("/proc/") + name + "/exe";
        struct stat running {};
        // stat follows the link to the executable itself, so device and inode also match through
        // another path or a hard link.
        const bool bSameFile =
            stat(exe.c_str(), &running) == 0 && running.st_dev == program.st_dev && running.st_ino == program.st_ino;
        // Processes of other users and kernel threads show no executable.
        const std::string runningName = baseName(readLink(exe));
        // An unreadable link gives an empty name, which must not match when the name of `path`
        // could not be resolved either.
        if (bSameFile || (!runningName.empty() && equalsIgnoringCase(runningName, fileName))) {
            bFound = true;
            break;
        }
    }
    closedir(proc);
    return bFound;
}

void showErrorMessage(const std::string& caption, const std::string& text)
{
    // A box needs a real display; the dummy and offscreen drivers of headless
    // runs have none, and a box there would wait for nobody.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool bDisplay = driver && std::strcmp(driver, "dummy") != 0 &&
                          std::strcmp(driver, "offscreen") != 0;
    // When SDL cannot show the box, the text still goes to standard error below.
    if (bDisplay && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                                             nullptr) == 0)
        return;
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void exitImmediately(int code)
{
    // Buffered stdio output is not written out here, so flush it first, as showErrorMessage does.
    _exit(code);
}

}  // namespace platform
