#pragma once

#include "platform/Clock.h"

#include <memory>

class ErrorManager;
class Language;
class Logger;
class OxaTimer;
class TimeKeeper;

// The engine object: one per engine lifetime, reachable through OXA. It owns
// the log, the error reporter and the clocks.
class Oxa {
public:
    explicit Oxa(const platform::ClockSource& clock = platform::systemClock());
    ~Oxa();
    Oxa(const Oxa&) = delete;
    Oxa& operator=(const Oxa&) = delete;

    double getTime() const;

    std::unique_ptr<Logger> logger;
    std::unique_ptr<ErrorManager> errorManager;
    std::unique_ptr<TimeKeeper> timeKeeper;
    std::unique_ptr<OxaTimer> timer;
    std::unique_ptr<Language> language;

    bool bTickWhilePaused = false;
    bool bShutdown = false;
};

// The one engine object, or null.
extern Oxa* OXA;
