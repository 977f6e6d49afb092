/*
 * Turns a fatal condition into a logged and displayed message and an exit with -1. assertionFailed
 * and fatalError build the text, with functionName shortening the compiler's signature, and end in
 * ErrorManager::fail, which takes the shutdown steps in a fixed order. The crash display and the
 * nesting count are file-wide, so fatal errors work without an ErrorManager object. hresult2string
 * stands apart and only names result codes.
 */
#include "engine/base/ErrorManager.h"

#include "engine/base/EngineCore.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "platform/System.h"

#include <cstdlib>
#include <string_view>

namespace {

// Borrowed and not deleted here: whoever sets it must clear it through setCrashDisplay before the
// display dies.
CrashDisplay* crashDisplay = nullptr;
// Counts the entries into fail and never goes down, because fail does not return.
int failureDepth = 0;

constexpr std::u16string_view ERROR_FUNCTION = u"ErrorManager::error";

}  // namespace

ErrorManager::ErrorManager()
{
    oxaLog(u"ErrorManager::ErrorManager", u"Starting...");
}

ErrorManager::~ErrorManager() = default;

void ErrorManager::setCrashDisplay(CrashDisplay* display)
{
    crashDisplay = display;
}

CrashDisplay* ErrorManager::getCrashDisplay()
{
    return crashDisplay;
}

void ErrorManager::fail(const std::u16string& message)
{
    // A fatal error raised while one is handled (say by the screenshot)
    // skips the display and still ends with the box and -1; a third gives up.
    ++failureDepth;
    if (failureDepth > 2)
        platform::exitImmediately(-1);

    // The message is passed as an argument, so a percent sign in it is not read as a format.
    oxaLog(ERROR_FUNCTION, u"%s", message);
    if (OXA_CORE)
        OXA_CORE->bShutdown = true;
    if (crashDisplay && failureDepth == 1) {
        // The pointer is cleared before the display is used, so getCrashDisplay already gives null
        // if a step below fails in turn. The picture comes first, while the display is still held,
        // and the desktop is back before the message box appears.
        CrashDisplay* display = crashDisplay;
        crashDisplay = nullptr;
        display->saveCrashScreenshot(getCrashScreenshotPath());
        display->leaveFullScreenAndRelease();
    }
    platform::showErrorMessage("Error", wideToUtf8(message));
    oxaLog(ERROR_FUNCTION, u"Forced exit.");
    // Comes after both log calls, so that the copy can include their lines.
    if (OXA_CORE && OXA_CORE->logger)
        OXA_CORE->logger->copyToCrashLog();
    std::exit(-1);
}

// Cuts "bool Foo::bar(void (*)(int)) const" down to "Foo::bar". Counting brackets from the last
// ')' skips the inner pairs of the function pointer and stops at the '(' after bar; the trailing
// const falls away with the parameters. Text without any ')' is returned whole.
std::u16string functionName(const char* prettyFunction)
{
    std::string_view text(prettyFunction);
    // "[with T = ...]" of a template instance
    const size_t with = text.find(" [with ");
    if (with != std::string_view::npos)
        text = text.substr(0, with);
    // Walk back from the last ')' to the '(' that opens the parameter list.
    size_t close = text.rfind(')');
    if (close == std::string_view::npos)
        return widen(std::string(text).c_str());
    int depth = 0;
    size_t open = close;
    for (size_t i = close + 1; i-- > 0;) {
        if (text[i] == ')')
            ++depth;
        else if (text[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    std::string_view name = text.substr(0, open);
    // The return type ends at the last blank outside template brackets.
    int angle = 0;
    // Read backwards, '>' enters a template list and '<' leaves it, so the blank in "Map<int,
    // long>::find" does not cut the name. A constructor has no return type and keeps its whole
    // name.
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] == '>')
            ++angle;
        else if (name[i] == '<')
            --angle;
        else if ((name[i] == ' ' || name[i] == '*' || name[i] == '&') && angle == 0) {
            name = name.substr(i + 1);
            break;
        }
    }
    return widen(std::string(name).c_str());
}

void assertionFailed(std::u16string_view errorText, const char* statement, const char* prettyFunction,
                     const char* file, int line)
{
    ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", errorText,
                        widen(statement), functionName(prettyFunction), getFileNamePart(widen(file)), line);
}

void fatalError(const std::u16string& message, const char* prettyFunction, const char* file, int line)
{
    ErrorManager::error(u"Error: %s\n Function: %s()\n File: %s\n Line: %d", message, functionName(prettyFunction),
                        getFileNamePart(widen(file)), line);
}

namespace {

struct ResultName {
    uint32_t code;
    const char16_t* name;
};

// The failure codes a graphics, sound or system call may report.
constexpr ResultName resultNames[] = {
    {0x80004001, u"E_NOTIMPL"},
    {0x80004002, u"E_NOINTERFACE"},
    {0x80004003, u"E_POINTER"},
    {0x80004004, u"E_ABORT"},
    {0x80004005, u"E_FAIL"},
    {0x8000FFFF, u"E_UNEXPECTED"},
    {0x80070005, u"E_ACCESSDENIED"},
    {0x80070006, u"E_HANDLE"},
    {0x8007000E, u"E_OUTOFMEMORY"},
    {0x80070057, u"E_INVALIDARG"},
    {0x88760818, u"D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819, u"D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081A, u"D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081B, u"D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081C, u"D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081D, u"D3DERR_TOOMANYOPERATIONS"},
    {0x8876081E, u"D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081F, u"D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821, u"D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822, u"D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826, u"D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x8876017C, u"D3DERR_OUTOFVIDEOMEMORY"},
    {0x8876021C, u"D3DERR_WASSTILLDRAWING"},
    {0x88760827, u"D3DERR_DRIVERINTERNALERROR"},
    {0x88760866, u"D3DERR_NOTFOUND"},
    {0x88760867, u"D3DERR_MOREDATA"},
    {0x88760868, u"D3DERR_DEVICELOST"},
    {0x88760869, u"D3DERR_DEVICENOTRESET"},
    {0x8876086A, u"D3DERR_NOTAVAILABLE"},
    {0x8876086B, u"D3DERR_INVALIDDEVICE"},
    {0x8876086C, u"D3DERR_INVALIDCALL"},
    {0x8876086D, u"D3DERR_DRIVERINVALIDCALL"},
    {0x88760870, u"D3DERR_DEVICEREMOVED"},
    {0x88760874, u"D3DERR_DEVICEHUNG"},
};

}  // namespace

// Failure codes have the top bit set and so are negative here; the table holds them unsigned,
// hence the cast before comparing. A code not in the table is reported as "Unknown" with its
// number.
std::u16string hresult2string(int32_t result)
{
    if (result >= 0)
        return u"S_OK";
    const char16_t* name = u"Unknown";
    for (const ResultName& entry : resultNames) {
        if (entry.code == uint32_t(result)) {
            name = entry.name;
            break;
        }
    }
    return formatString(u"%s (0x%08x)", name, result);
}
