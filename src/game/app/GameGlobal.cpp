#include "game/app/GameGlobal.h"

#include "engine/core/Context.h"
#include "engine/core/ContextManager.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/FormatString.h"
#include "engine/core/GameServices.h"
#include "engine/core/Logger.h"
#include "engine/core/Oxa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"

Global* GLOBAL = nullptr;

Global::~Global()
{
    delete loaderScreen;
    delete contextManager;
    delete resourceOwner;
}

void Global::initPreLoader()
{
    // Numbered once, before any packet names a class by its index.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OXA_ASSERT(!m->bBadClasses);
    resourceOwner = new OxaBase();
    mountDataArchive();
    addTexture(new Texture(Texture::FLAG_HALVE, u"gfx/gui/game/progressbar.tga"), u"gui-game-progressBar");
    addTexture(new Texture(0, u"gfx/gui/game/mousepointer.tga"), u"mousePointer");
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

void Global::addTexture(Texture* texture, const std::u16string& name)
{
    resourceOwner->addChild(texture);
    ResourceManager& resources = *OXA->resourceManager;
    resources.addResource(texture, name);
    for (size_t i = 0; i < texture->skins.size(); ++i)
        resources.addResource(texture->skins[i], formatString(u"%s:%d", name, int(i)));
}

std::u16string getDataArchiveName()
{
    return getGameID() + u".dat";
}
