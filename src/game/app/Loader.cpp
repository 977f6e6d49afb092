/*
 * Works through a list of loading steps, several in a frame, and offers the helpers with which
 * steps make resources and register them. Each tick calls loadStuff for one step after another and
 * moves the bar, until the time is used up, the list is done, a step has asked for a pause or
 * another screen lies on top. The helpers give a new object to an owner in the object tree and its
 * name to the resource manager. Sound groups find their members by such names, so the members must
 * be registered first.
 */
#include "game/app/Loader.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/Texture.h"
#include "engine/object/MemoryFile.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/app/LoaderSteps.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/SoundGroup.h"

namespace {

// Where the bar's centre sits on the virtual screen.
constexpr float BAR_Y = -120;

constexpr int FONT_PAGE_FLAGS = Texture::FLAG_HALVE | Texture::FLAG_ALLOW_512 | Texture::FLAG_KEEP_SOURCE;
constexpr int FONT_EXTRA_PAGE_FLAGS = Texture::FLAG_HALVE | Texture::FLAG_KEEP_SOURCE;
constexpr std::u16string_view LATIN_CODE_PAGE = u"1252";

double physicalTime()
{
    return OXA->timeKeeper->getPhysicalTime();
}

// Registers the pages n = 1, 2, ... up to the first whose file is missing.
void loadNumberedPages(const std::function<std::u16string(int)>& fileOfPage,
                       const std::function<std::u16string(int)>& nameOfPage, int flags)
{
    FileManager& files = *OXA->fileManager;
    for (int n = 1;; ++n) {
        // A gap ends the series: with files 1, 2 and 4 on hand, only pages 1 and 2 are registered.
        const std::u16string file = fileOfPage(n);
        if (!files.fileExists(file))
            return;
        Loader::addResource(new Texture(flags, file), nameOfPage(n));
    }
}

}  // namespace

Loader::Loader() : Loader(gameLoadingSteps()) {}

// The bar's texture is looked up here, so it has to be registered before a loader is constructed.
Loader::Loader(std::vector<Step> steps) : steps(std::move(steps))
{
    oxaLog(u"Loader::Loader", u"Loading resources...");
    bOwned = true;
    bEscapeCloses = false;
    bShowPointer = false;
    bHideFPS = true;
    clearColour = 0xFF000000;
    Texture* barTexture = static_cast<Texture*>(OXA->resourceManager->find(true, u"gui-game-progressBar"));
    // With delayed loading the steps only note their files, so there is no
    // progress worth showing.
    progressBar = new ProgressBar(barTexture, 0, 1);
    progressBar->position = {0, BAR_Y, 0};
    progressBar->updateVisuals();
    progressBar->bHidden = OXA->bEnableDelayedLoad;
    addChild(progressBar);
    total = loadStuff(true);
}

// The clock is read after a step, not before, so a frame runs at least one step while any are
// left. With steps of 0.1 seconds a frame runs three: 0.2 is still below the budget of 0.25, and
// 0.3 ends it.
void Loader::tickContents(double time, double dt)
{
    Context::tickContents(time, dt);
    const double deadline = physicalTime() + FRAME_BUDGET;
    for (;;) {
        const int done = loadStuff(false);
        progressBar->setProgress(float(done) / float(total));
        // Tested after the step has run, so a step can set the flag to end its own frame. Clearing
        // it gives the next frame the full budget again.
        if (bOneStep) {
            bOneStep = false;
            return;
        }
        // A step may have pushed a screen, as chooseLanguageMode does, and the steps that follow
        // may depend on its outcome, so none of them run in this frame.
        if (!isOnTop()) {
            bOneStep = true;
            return;
        }
        if (stepCounter >= total || physicalTime() >= deadline)
            return;
    }
}

bool Loader::isOnTop() const
{
    return GLOBAL->contextManager->getTop() == this;
}

int Loader::loadStuff(bool countOnly)
{
    const int count = int(steps.size());
    // Returning the count once the list is done keeps the bar at 1 however often the loader still
    // ticks.
    if (countOnly || stepCounter >= count)
        return count;
    // Numbered before it runs, so that a step that pushes a screen is not
    // run again when the loader comes back on top.
    ++stepCounter;
    // Step numbers start at 1 and the vector at 0, so step 1 is steps[0].
    steps[size_t(stepCounter - 1)](*this);
    return stepCounter;
}

void Loader::addResource(OxaBase* resource, const std::u16string& name)
{
    GLOBAL->resourceOwner->addChild(resource);
    OXA->resourceManager->addResource(resource, name);
}

void Loader::addTexture(Texture* texture, const std::u16string& name)
{
    GLOBAL->resourceOwner->addChild(texture);
    nameTexture(texture, name);
}

// A texture "languageFlags" with three frames is also found as "languageFlags:0" to
// "languageFlags:2".
void Loader::nameTexture(Texture* texture, const std::u16string& name)
{
    OXA->resourceManager->addResource(texture, name);
    for (size_t i = 0; i < texture->skins.size(); ++i)
        OXA->resourceManager->addResource(texture->skins[i], formatString(u"%s:%d", name, int(i)));
}

// With page 1252, an empty prefix and the base names "fontSmallTex" and "font-small", the file
// gfx/font/1252/font-small-1.tga becomes "fontSmallTex1", and an extra page 1 becomes
// "fontSmallTexExtra1".
void Loader::fontRes(const std::u16string& textureBase, const std::u16string& prefix, const std::u16string& fileBase,
                     const std::u16string& codePage)
{
    const std::u16string page = codePage.empty() ? std::u16string(OXA->language->getText(TextId::LANGUAGECODEPAGE))
                                                 : codePage;
    FileManager& files = *OXA->fileManager;
    files.useWad(getDataArchivePath() + u"." + page);
    loadNumberedPages([&](int n) { return formatString(u"%sgfx/font/%s/%s-%d.tga", prefix, page, fileBase, n); },
                      [&](int n) { return formatString(u"%s%d", textureBase, n); }, FONT_PAGE_FLAGS);
    loadNumberedPages(
        [&](int n) { return formatString(u"%sgfx/font/%s/extra-%s-%d.tga", prefix, page, fileBase, n); },
        [&](int n) { return formatString(u"%sExtra%d", textureBase, n); }, FONT_EXTRA_PAGE_FLAGS);
    const std::u16string tableName = page + u".codepointLUT";
    const std::u16string tableFile = formatString(u"%sgfx/font/%s/%s.codepointLUT.bin", prefix, page, page);
    // The table belongs to the code page, not to the font: the first font of a page registers it
    // and the others find it there.
    if (!OXA->resourceManager->find(false, tableName) && files.fileExists(tableFile))
        addResource(new MemoryFile(0, tableFile), tableName);
    // The main archive is selected again before any of the exits below, so that later steps do not
    // go on reading from the font archive.
    files.useWad(getDataArchivePath());

    // Pages are loaded from 1 upwards without gaps, so if the first is not registered, this font
    // has none.
    if (OXA->resourceManager->find(false, textureBase + u"1"))
        return;
    // Falls back once at most: the second call has the Latin page and ends in the fatal error
    // instead of calling itself again.
    if (page != LATIN_CODE_PAGE)
        fontRes(textureBase, prefix, fileBase, std::u16string(LATIN_CODE_PAGE));
    else
        OXA_FATAL(u"Could not find any 8-bit glyphs for font '%s'", fileBase);
}

void Loader::soundGroupRes(const std::u16string& groupName, const std::u16string& memberBase, double minInterval)
{
    soundGroupRes(*GLOBAL->resourceOwner, groupName, memberBase, minInterval);
}

void Loader::soundGroupRes(OxaBase& owner, const std::u16string& groupName, const std::u16string& memberBase,
                           double minInterval)
{
    SoundGroup* group = new SoundGroup(minInterval);
    owner.addChild(group);
    OXA->resourceManager->addResource(group, groupName);
    int i = 0;
    // The counter is the number of members found so far, so the next name to try is one higher.
    // The cast is unchecked: the names must belong to sounds.
    while (OxaBase* member = OXA->resourceManager->find(false, formatString(u"%s%d", memberBase, i + 1))) {
        group->add(static_cast<Sound*>(member));
        ++i;
    }
    OXA_ASSERT(i > 0);
    oxaLog(u"Loader::soundGroupRes", u"Creating sound group '%s' (%d sounds).", groupName, i);
}
