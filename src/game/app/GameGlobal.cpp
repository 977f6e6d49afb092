#include "game/app/GameGlobal.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/media/Context.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/RuntimeClass.h"

Global* GLOBAL = nullptr;

Global::Global()
{
    GLOBAL = this;
}

Global::~Global()
{
    GLOBAL = nullptr;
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
