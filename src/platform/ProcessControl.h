#pragma once

#include <string>

namespace platform {

// SIGTERM and SIGINT stop the program the way closing its window does: the
// handlers only note the request, the event pump turns it into a close.
void installCloseSignals();
// True once per received close signal.
bool takeCloseSignal();

// Makes the program's folder the current one, so that the data files beside
// the program are found whatever folder the program was started from.
bool changeDirectory(const std::string& path);

// Opens a web page in the user's browser (xdg-open, started without a shell).
void openWebPage(const std::string& address);

}  // namespace platform
