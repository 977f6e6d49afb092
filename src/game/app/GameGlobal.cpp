#include "game/app/GameGlobal.h"

#include "engine/core/ContextManager.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/GameServices.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"

Global* GLOBAL = nullptr;

Global::~Global()
{
    delete contextManager;
}

void Global::initPreLoader()
{
    // Numbered once, before any packet names a class by its index.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OXA_ASSERT(!m->bBadClasses);
    mountDataArchive();
    // The stack stays empty and open until the loader screen is pushed here.
    contextManager = new ContextManager();
}

void Global::mountDataArchive()
{
    OXA->fileManager->useWad(getDataArchiveName());
}

std::u16string getDataArchiveName()
{
    return getGameID() + u".dat";
}
