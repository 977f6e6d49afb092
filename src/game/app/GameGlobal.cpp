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
    const std::u16string name = getDataArchiveName();
    const std::u16string fileName = OXA->hq2x == 2 ? name + u".hq2x" : name;
    // The data forge does not build the archive yet; the program runs on
    // without it.
    if (!OXA->fileManager->fileExistsDisk(fileName)) {
        oxaLog(u"Global::initPreLoader", u"No data archive %s; running without it.", fileName);
        return;
    }
    OXA->fileManager->useWad(name);
}

std::u16string getDataArchiveName()
{
    return getGameID() + u".dat";
}
