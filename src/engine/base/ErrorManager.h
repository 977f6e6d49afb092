#pragma once

#include "engine/base/FormatString.h"

#include <cstdint>
#include <string>

// What a fatal error asks of the display before it tells the user: a picture
// of the last frame, then the desktop back.
class CrashDisplay {
public:
    virtual ~CrashDisplay() = default;
    virtual void saveCrashScreenshot(const std::u16string& path) = 0;
    virtual void leaveFullScreenAndRelease() = 0;
};

// Ends the program in an orderly way when something that must not happen
// happens: logs the message, saves a screenshot, gives the desktop back,
// tells the user, copies the log to the crash log and exits with -1.
class ErrorManager {
public:
    ErrorManager();
    ~ErrorManager();

    template <class... Args>
    [[noreturn]] static void error(std::u16string_view format, const Args&... args)
    {
        fail(formatString(format, args...));
    }
    [[noreturn]] static void fail(const std::u16string& message);

    // The display that a fatal error releases; null when there is none.
    static void setCrashDisplay(CrashDisplay* display);
    static CrashDisplay* getCrashDisplay();
};

// "S_OK" for every success code; else the result's name and its code.
std::u16string hresult2string(int32_t result);

// "Class::method" out of the compiler's full function signature.
std::u16string functionName(const char* prettyFunction);

[[noreturn]] void assertionFailed(std::u16string_view errorText, const char* statement, const char* prettyFunction,
                                  const char* file, int line);
[[noreturn]] void fatalError(const std::u16string& message, const char* prettyFunction, const char* file, int line);

// An invariant of the program; checked in every build.
#define OXA_ASSERT(statement)                                                                                \
    ((statement) ? void(0)                                                                                   \
                 : assertionFailed(u"Assertion failed.", #statement, __PRETTY_FUNCTION__, __FILE__, __LINE__))

// A fatal error with a formatted message.
#define OXA_FATAL(format, ...) \
    fatalError(formatString(format __VA_OPT__(, ) __VA_ARGS__), __PRETTY_FUNCTION__, __FILE__, __LINE__)
