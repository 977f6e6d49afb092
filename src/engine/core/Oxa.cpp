/*
 * Builds the engine's core services in dependency order and takes them down in reverse, so that
 * the log outlives the services that may still write to it. OXA is set before the first service is
 * built and cleared after the last one is reset. Time queries are answered by the time keeper and
 * the frame timer.
 */
#include "engine/core/Oxa.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/Language.h"
#include "engine/core/Logger.h"
#include "engine/core/OxaTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/media/OxaAudio.h"

Oxa* OXA = nullptr;
uint32_t oxaRandomSeed = 0;

Oxa::Oxa(const platform::ClockSource& clock)
{
    // Members reach the engine while they are built.
    OXA = this;
    // Whole seconds only: a clock at 12,345 ms gives seed 12, so two starts within the same clock
    // second share one sequence.
    oxaRandomSeed = clock.milliseconds() / 1000;
    logger = std::make_unique<Logger>(clock);
    errorManager = std::make_unique<ErrorManager>();
    timeKeeper = std::make_unique<TimeKeeper>(clock);
    // The timer works on the time keeper, so it is built after it and reset before it.
    timer = std::make_unique<OxaTimer>(*timeKeeper);
    resourceManager = std::make_unique<ResourceManager>();
    timer->setPeriod(0.001);
}

Oxa::~Oxa()
{
    bShutdown = true;
    resourceManager.reset();
    timer.reset();
    timeKeeper.reset();
    errorManager.reset();
    oxaLog(u"Oxa::~Oxa", u"Done. Clean exit.");
    logger.reset();
    OXA = nullptr;
}

double Oxa::getTime() const
{
    return timeKeeper->getTime();
}

double Oxa::getFrameDelta() const
{
    // Outside release mode F11 (five times) and F10 (a tenth) scale it once
    // the input device exists.
    return timer->getLastWaitEnd() - timer->getPreviousWaitEnd();
}

int oxaRandom()
{
    // Unsigned arithmetic wraps modulo 2^32. From seed 1 the new seed is 2745024, and shifting it
    // right by 16 gives 41.
    oxaRandomSeed = oxaRandomSeed * 214013u + 2531011u;
    return int(oxaRandomSeed >> 16);
}
