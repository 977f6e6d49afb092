/*
 * Publishes the engine object through OXA_CORE from its construction to its destruction, so that
 * free functions can reach its console sink and log; consolePrintLine drops the line while that
 * pointer is null.
 */
#include "engine/base/EngineCore.h"

#include "engine/base/ConsolePrint.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/OxaTimer.h"
#include "engine/base/TimeKeeper.h"

EngineCore* OXA_CORE = nullptr;
uint32_t oxaRandomSeed = 0;

EngineCore::EngineCore()
{
    OXA_CORE = this;
}

EngineCore::~EngineCore()
{
    OXA_CORE = nullptr;
}

double EngineCore::getTime() const
{
    return timeKeeper->getTime();
}

int oxaRandom()
{
    // The unsigned arithmetic wraps modulo 2^32; from seed 0 the first step gives 2531011 and the
    // result 38.
    oxaRandomSeed = oxaRandomSeed * 214013u + 2531011u;
    return int(oxaRandomSeed >> 16);
}

void consolePrintLine(const std::u16string& line)
{
    if (!OXA_CORE)
        return;
    if (OXA_CORE->consoleSink && OXA_CORE->consoleSink(line))
        return;
    if (OXA_CORE->logger)
        OXA_CORE->logger->log(u"%s", line);
}
