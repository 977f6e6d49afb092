/*
 * Runs the program's start-up on either side of the loader and takes its objects down at the end.
 * The first half prepares what the loader needs and pushes it on the screen stack; the loader's
 * last step then calls the second half, which builds the themes, the shared layers and the first
 * screens. The destructor removes what both halves made, and the resources go last.
 */
#include "game/app/GameGlobal.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Texture.h"
#include "engine/object/RuntimeClass.h"
#include "game/app/Loader.h"
#include "game/app/ResourceTable.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextCrashReport.h"
#include "game/frontend/ContextMain.h"
#include "game/frontend/StartupScreens.h"
#include "game/menu/ContextMessageBox.h"
#include "game/menu/GUItheme.h"
#include "game/records/GameUtil.h"

namespace {

// A frame-rate text right-aligned at the manager's point; it changes too
// often to be worth a place in the text cache.
constexpr int FRAME_RATE_FLAGS = FontQuad::FLAG_NO_CACHE | 8;
constexpr uint32_t FRAME_RATE_COLOUR = 0xFFFFFFFF;

}  // namespace

GameGlobal::~GameGlobal()
{
    delete themeStandard;
    themeStandard = nullptr;
    delete themeMinimal;
    themeMinimal = nullptr;
    delete starfieldBackground;
    delete menuForeground;
    // The screens still on the stack were pushed by the game.
    if (contextManager) {
        // Each screen leaves the stack before it is deleted, so getTop() moves on to the next one
        // and the loop ends with an empty stack.
        while (Context* top = contextManager->getTop()) {
            contextManager->removeChild(top);
            delete top;
        }
    }
    delete contextManager;
    contextManager = nullptr;
    // Deleted after the context manager, whose frame-rate callback draws with fontSmall, a font
    // that the loader makes a child of this owner.
    delete resourceOwner;
}

void GameGlobal::initPreLoader()
{
    // Numbered once, before any packet names a class by its index.
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    OXA_ASSERT(!m->bBadClasses);
    if (!OXA->bReleaseMode)
        printRecordSizes();
    // Must exist before the first addTexture, which makes the texture its child.
    resourceOwner = new OxaBase();
    OXA->fileManager->useWad(getDataArchivePath());
    // The loader's bar and the pointer, which the screen stack needs.
    for (const ResourceEntry& entry : resourceTable()) {
        // The loader's own texture steps skip these entries, so each is loaded only once.
        if (entry.bStartup)
            Loader::addTexture(new Texture(entry.textureFlags | (entry.bTile ? 0 : Texture::FLAG_PACK),
                                           std::u16string(entry.file)),
                               std::u16string(entry.name));
    }
    contextManager = new ContextManager();
    // The fonts are made by late loader steps; the test on fontSmall lets frames drawn before then
    // go without the text.
    contextManager->drawFrameRateText = [this](const std::u16string& text, const Vec3& at) {
        if (fontSmall)
            fontSmall->drawText(at.x, at.y, at.z, FRAME_RATE_COLOUR, FRAME_RATE_FLAGS, text);
    };
    // The box gets its texts and result pointer before build(), and is returned without being
    // pushed.
    contextManager->makeConfirmation = [](const std::u16string& message, const std::u16string& yes,
                                          const std::u16string& no, int* result) {
        auto* box = new ContextMessageBox;
        box->message = message;
        box->firstButtonText = yes;
        box->secondButtonText = no;
        box->result = result;
        box->build();
        return box;
    };
    handSettingsToScreens();
    // Comes after the start-up textures, because the Loader constructor looks up the progress
    // bar's texture by name.
    contextManager->push(new Loader());
}

// Runs while the loader is still on the stack. The screens are pushed in reverse of the order in
// which they appear: a crash report if there is one, the logo, the intro text, then the main menu.
void GameGlobal::initPostLoader()
{
    themeStandard = new GUIthemeStandard;
    themeMinimal = new GUIthemeMinimal;
    starfieldBackground = new ContextStarfieldBackground;
    menuForeground = new Context;
    pushFirstContexts();
    contextManager->push(new ContextIntroText);
    contextManager->push(new ContextLogoSplash);

    FileManager& files = *OXA->fileManager;
    // Either file left on disk is enough to show the report.
    if (files.fileExistsDisk(getCrashLogPath()) || files.fileExistsDisk(getCrashMiniDumpPath()))
        contextManager->push(new ContextCrashReport);

    oxaLog(u"Global::initPostLoader", u"Global initialization complete at t=%.3lf sec.",
           OXA->timeKeeper->getPhysicalTime());
}

void GameGlobal::pushFirstContexts()
{
    // The menu is only lent the two layers, which must therefore be made before this call; the
    // destructor here deletes them.
    ContextMainGame* menu = new ContextMainGame;
    menu->preObject = starfieldBackground;
    menu->postObject = menuForeground;
    contextManager->push(menu);
}
