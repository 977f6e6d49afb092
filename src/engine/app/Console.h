#pragma once

#include "engine/base/ConsolePrint.h"
#include "engine/base/FormatString.h"
#include "engine/media/Context.h"

#include <string>
#include <vector>

// The developer command line: a screen over all others that shows what code
// prints to it and takes one typed command at a time. It is on no screen
// stack; the main loop ticks and draws it after the screens. Outside release
// mode left Shift + grave opens and closes it.
//
// Commands, tried in this order, the first match running alone (numbers are
// read as the C library's scanf reads them, so "debug5" and "debug 5 xyz"
// both set 5, but a number out of range matches no command):
//   debug <int>      the debug overlay's bit mask
//   fps <seconds>    the frame period of the frame limiter
//   fontcache <int>  the graphics device's text cache on (not 0) or off
//   rel <int>        release mode on (not 0) or off
//   crash            a fatal error through the error manager
//   crash2           ends the program through the crash handler
class Console : public Context {
public:
    OXA_DECLARE_CLASS()

    // History lines shown above the newest one on screen.
    static constexpr int DEFAULT_MAX_LINES = 40;

    Console();
    ~Console() override;

    // Adds a line to the history and the log, open or not. A view on the
    // last line follows it; a view scrolled back stays where it is.
    template <class... Args>
    void print(std::u16string_view format, const Args&... args)
    {
        printLine(formatString(format, args...));
    }
    void printLine(const std::u16string& line);

    virtual void executeCommand(const std::u16string& line);

    // One world unit per pixel of the viewport, the origin in its middle.
    void onResolutionChange() override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    // The oldest history line that the drawing reaches from viewIndex down:
    // maxLines + 1 lines at most; -1 when there is nothing to draw.
    int oldestDrawnLine() const;

    // Every printed line, oldest first; never shortened.
    std::vector<std::u16string> history;
    // The newest line on screen, just above the input line; -1 while the
    // history is empty.
    int viewIndex = -1;
    std::u16string inputLine;
    bool bOpen = false;
    int maxLines = DEFAULT_MAX_LINES;

private:
    void type(char16_t character);
    void scroll();
    [[noreturn]] void crashThroughHandler();
};
