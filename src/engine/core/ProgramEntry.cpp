/*
 * Prepares the process, then creates the engine object and deletes it again. The two steps share
 * no pointer: the constructor stores the object in OXA, and deletion finds it there.
 */
#include "engine/core/ProgramEntry.h"

#include "engine/core/GameServices.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/core/SystemUtil.h"
#include "platform/CrashHandler.h"
#include "platform/System.h"

namespace {

void afterCrashReport()
{
    // A crash can come before the engine or its logger exists.
    if (OXA && OXA->logger)
        OXA->logger->copyToCrashLog();
}

void createOXA()
{
    new Oxa();
}

void deleteOXA()
{
    // The destructor clears OXA, so a repeated call ends here.
    if (!OXA)
        return;
    oxaLog(u"deleteOXA", u"OXA shutting down...");
    delete OXA;
}

}  // namespace

int runProgram(int argc, char** argv)
{
    // First of all, so that a crash during start-up is reported too.
    platform::installCrashHandler(wideToUtf8(getCrashMiniDumpPath()), afterCrashReport);
    keepCommandLine(argc, argv);
    if (platform::isAnotherInstanceRunning(wideToUtf8(executableName)))
        return 0;

    createOXA();
    deleteOXA();
    return 0;
}
