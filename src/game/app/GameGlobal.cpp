#include "game/app/GameGlobal.h"

#include "engine/core/Context.h"
#include "engine/core/ContextManager.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/GameServices.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"

Global* GLOBAL = nullptr;

Global::~Global()
{
    delete loaderScreen;
    delete contextManager;
}

void Global::initPreLoader()
{
    // Numbered once, before any packet names a class by its index.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OXA_ASSERT(!m->bBadClasses);
    mountDataArchive();
    contextManager = new ContextManager();
    // An empty stack ends the program: a plain screen holds the place of the
    // loader screen until the loader exists.
    loaderScreen = new Context();
    contextManager->push(loaderScreen);
}

void Global::mountDataArchive()
{
    OXA->fileManager->useWad(getDataArchiveName());
}

std::u16string getDataArchiveName()
{
    return getGameID() + u".dat";
}
