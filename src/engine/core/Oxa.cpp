#include "engine/core/Oxa.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Language.h"
#include "engine/core/Logger.h"
#include "engine/core/OxaTimer.h"
#include "engine/core/TimeKeeper.h"

Oxa* OXA = nullptr;

Oxa::Oxa(const platform::ClockSource& clock)
{
    // Members reach the engine while they are built.
    OXA = this;
    logger = std::make_unique<Logger>(clock);
    errorManager = std::make_unique<ErrorManager>();
    timeKeeper = std::make_unique<TimeKeeper>(clock);
    timer = std::make_unique<OxaTimer>(*timeKeeper);
    timer->setPeriod(0.001);
}

Oxa::~Oxa()
{
    bShutdown = true;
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
