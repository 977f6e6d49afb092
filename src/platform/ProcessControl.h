#pragma once

#include <string>

namespace platform {

// SIGTERM and SIGINT stop the program the way closing its window does: the
// handlers only note the request, the event pump turns it into a close. A
// further signal while the request waits untaken ends the program at once,
// so a program stuck in a frame still stops.
void installCloseSignals();
// True once per received close signal.
bool takeCloseSignal();

// Makes the program's folder the current one, so that the data files beside
// the program are found whatever folder the program was started from.
bool changeDirectory(const std::string& path);

// Opens a web page in the user's browser (xdg-open, started without a shell)
// and returns at once: the opener runs on by itself.
void openWebPage(const std::string& address);

// A web page being opened in the user's browser: the opener (xdg-open) may
// hand the page to a running browser and end, or run as long as the browser
// it started.
class WebPageOpener {
public:
    explicit WebPageOpener(const std::string& address);
    // The opener runs on, and is reaped once it ends.
    ~WebPageOpener();
    WebPageOpener(const WebPageOpener&) = delete;
    WebPageOpener& operator=(const WebPageOpener&) = delete;

    // True once the opener could not start or has ended without showing
    // the page; never blocks.
    bool hasFailed();
    // True once the opener could not start or has ended; never blocks.
    bool hasEnded();

private:
    int pid = 0;
    bool bEnded = false;
    bool bFailed = false;
};

}  // namespace platform
