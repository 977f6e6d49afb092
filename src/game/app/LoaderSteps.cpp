/*
 * Turns the resource table and the font list into the ordered steps that the loader runs, and can
 * also build the table's textures and sounds at once for a given owner. Both ways share
 * makeTexture, makeSound and makeStream, so an entry gives the same kind of object in either. The
 * steps pass results on through the resource manager, OXA and GLOBAL rather than to each other,
 * which is why their order matters: sounds before their groups, the language before the glyph
 * pages, the pages before the fonts.
 */
#include "game/app/LoaderSteps.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundStream.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/app/ResourceTable.h"
#include "game/frontend/ContextLanguageSelect.h"

#include <string>

// The last member of each row names the pointer in Global that fontStep fills. The fourth number
// from the left is the spacing used at double scale, so the outline font keeps -1 at either scale
// while the medium font goes from 0 to 1.
const std::array<GameFontSpec, 5> GAME_FONTS = {{
    {u"fontTiny", u"fontTinyTex", u"font-tiny", 3, 1, 1, 0, 0, true, true, true, true, &Global::fontTiny},
    {u"fontSmall", u"fontSmallTex", u"font-small", 3, 1, 1, 2, 4, true, true, true, false, &Global::fontSmall},
    {u"fontSmallOutline", u"fontSmallOutlineTex", u"font-small-outline", 3, -1, -1, 3, 5, true, false, true, false,
     &Global::fontSmallOutline},
    {u"fontMedium", u"fontMediumTex", u"font-medium", 6, 0, 1, 3, 5, true, true, false, false, &Global::fontMedium},
    {u"fontLarge", u"fontLargeTex", u"font-large", 16, 1, 1, 5, 11, false, false, false, false, &Global::fontLarge},
}};

namespace {

constexpr std::u16string_view MENU_MUSIC = u"musicMenu";
constexpr uint16_t TINY_FONT_FIRST_CHARACTER = 33;
constexpr int DETECT_LANGUAGE = -2;

std::u16string text(std::u16string_view view)
{
    return std::u16string(view);
}

SoundStream* makeStream(const ResourceEntry& entry, bool bDelayedLoad)
{
    const uint32_t flags = entry.bLoop ? uint32_t(SoundStream::LOOP) : 0u;
    return new SoundStream(flags, text(entry.file), bDelayedLoad);
}

Sound* makeSound(const ResourceEntry& entry, bool bDelayedLoad)
{
    const uint32_t flags = entry.bLoop ? uint32_t(Sound::LOOP) : 0u;
    Sound* sound = new Sound(flags, uint32_t(entry.maxPlaybacks), text(entry.file), bDelayedLoad);
    // An interval of 0 in the table leaves the sound with the one it was constructed with.
    if (entry.minInterval > 0)
        sound->minInterval = entry.minInterval;
    return sound;
}

// The step keeps a reference to the table's entry, as the other entry steps do, so the table must
// outlive the loader's steps. The delayed-load setting is read when the step runs, not when the
// list is built.
Loader::Step streamStep(const ResourceEntry& entry)
{
    return [&entry](Loader&) { Loader::addResource(makeStream(entry, OXA->bEnableDelayedLoad), text(entry.name)); };
}

// The settings that the graphics device chose keep the full-screen choice;
// the frame ends here, so the next one starts with the new frame rate.
void applySettings(Loader& loader)
{
    GLOBAL->configuration.bFullScreen = OXA->pOxaGraphics->bFullScreen;
    GLOBAL->applyGameSettings(-1, -1);
    loader.bOneStep = true;
}

void startMenuMusic(Loader&)
{
    OXA->audio->setMusic(static_cast<SoundStream*>(OXA->resourceManager->find(true, text(MENU_MUSIC))));
}

// The texture of the entry with its anchors set, from its archive.
Texture* makeTexture(const ResourceEntry& entry)
{
    FileManager& files = *OXA->fileManager;
    const bool bCompanion = !entry.archive.empty();
    // The archive is switched before the texture is constructed, since the constructor is given
    // only a file name, and switched back afterwards for whatever is loaded next.
    if (bCompanion)
        files.useWad(getDataArchivePath() + u"." + text(entry.archive));
    Texture* texture = new Texture(entry.textureFlags | (entry.bTile ? 0 : Texture::FLAG_PACK), text(entry.file));
    if (bCompanion)
        files.useWad(getDataArchivePath());
    for (const FrameAnchor& anchor : entry.anchors) {
        for (size_t i = 0; i < texture->skins.size(); ++i) {
            // A negative frame number stands for all frames. Anchors are applied in table order,
            // so one for frame -1 followed by one for frame 2 sets every frame and then frame 2
            // again. A number past the last frame matches nothing.
            if (anchor.frame < 0 || size_t(anchor.frame) == i)
                texture->skins[i]->setAlignment(anchor.keypad);
        }
    }
    return texture;
}

Loader::Step textureStep(const ResourceEntry& entry)
{
    return [&entry](Loader&) { Loader::addTexture(makeTexture(entry), text(entry.name)); };
}

Loader::Step soundStep(const ResourceEntry& entry)
{
    return [&entry](Loader&) { Loader::addResource(makeSound(entry, OXA->bEnableDelayedLoad), text(entry.name)); };
}

// For a group, the entry's file is the base name of its members, not a file. They are looked up
// when the step runs, so their own entries must stand earlier in the table than the group's.
Loader::Step soundGroupStep(const ResourceEntry& entry)
{
    return [&entry](Loader&) { Loader::soundGroupRes(text(entry.name), text(entry.file), entry.minInterval); };
}

// Every available language must have its font archive and a flag.
void checkLanguageData(const Language& language)
{
    // The flags are an ordinary named texture, so this check can only run after the texture steps.
    Texture* flags = static_cast<Texture*>(OXA->resourceManager->find(true, u"languageFlags"));
    for (int i = 0; i < Language::LANGUAGE_COUNT; ++i) {
        if (!language.isLanguageAvailable(i))
            continue;
        const std::u16string codePage = language.getText(i, TextId::LANGUAGECODEPAGE);
        const std::u16string isoCode = language.getText(i, TextId::LANGUAGEISOCODE);
        // For code page 1252 the archive's name ends in ".1252", or in ".1252.hq2x" at double
        // scale.
        OXA->fileManager->verifyFileDisk(getDataArchivePath() + u"." + codePage + (OXA->hq2x == 2 ? u".hq2x" : u""));
        // Frames count from 0, so the flag's index must be below the number of frames.
        OXA_ASSERT(int(flags->skins.size()) > ContextLanguageSelect::isoCode2skinIndex(isoCode));
    }
}

// A step of its own, because chooseLanguageMode may push the language screen: the loader pauses
// there, and the default language is read only once the loader carries on.
void selectLanguage(Loader&)
{
    OXA->language->setLanguage(OXA->defaultLanguage);
}

// The empty code page makes fontRes take the current language's, so this has to run after
// selectLanguage.
Loader::Step fontPagesStep(const GameFontSpec& font)
{
    return [&font](Loader&) { Loader::fontRes(text(font.textureBase), u"", text(font.fileBase), u""); };
}

Loader::Step fontStep(const GameFontSpec& font)
{
    return [&font](Loader&) {
        FontQuad* quad = new FontQuad;
        // Global only points to the font; addResource at the end of the step gives it to the
        // resource owner, which keeps it.
        GLOBAL->*font.field = quad;
        quad->name = text(font.name);
        quad->emptyGlyphWidth = font.spaceWidth;
        quad->glyphSpacing = OXA->hq2x == 2 ? font.glyphSpacingHq2x : font.glyphSpacing;
        quad->fontUppercaseLineRaw = font.uppercaseLine;
        quad->fontLowercaseLineRaw = font.lowercaseLine;
        quad->bCacheable = font.bCached;
        quad->bClearCacheWhite = font.bWhiteCache;
        // A first-page font takes the one texture registered as its base name and "1", such as
        // "fontTinyTex1", with its glyphs starting at character 33. The other fonts gather their
        // pages by base name and then add the composed characters.
        if (font.bFirstPageOnly) {
            Texture* page = static_cast<Texture*>(OXA->resourceManager->find(true, text(font.textureBase) + u"1"));
            quad->addSourceTexture(page, TINY_FONT_FIRST_CHARACTER, false);
        } else {
            quad->loadSourceTextures(text(font.textureBase));
            quad->setCompositeChars();
            quad->endLoading();
        }
        if (font.bPixelScaling)
            quad->enablePixelScaling();
        quad->createCache();
        Loader::addResource(quad, text(font.name));
    };
}

// The loader is marked finished only after initPostLoader has put the next screens on the stack.
void handOver(Loader& loader)
{
    GLOBAL->initPostLoader();
    loader.bFinished = true;
}

// Gives the first stream, the settings, the start of the music and then the remaining streams. The
// two extra steps hang on the first stream entry, so a table without streams gets neither.
void addStreamSteps(std::vector<Loader::Step>& steps)
{
    bool bFirst = true;
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind != ResourceEntry::Kind::Stream)
            continue;
        steps.push_back(streamStep(entry));
        if (!bFirst)
            continue;
        // The menu music comes first, then the settings and its start.
        OXA_ASSERT(entry.name == MENU_MUSIC);
        steps.push_back(applySettings);
        steps.push_back(startMenuMusic);
        bFirst = false;
    }
}

}  // namespace

// Settles only OXA->defaultLanguage; selectLanguage then makes it the current one. When the
// language screen is pushed, the value is still negative on return. An edition with a single
// language skips the check of the other languages' data.
void chooseLanguageMode(Loader&)
{
    constexpr auto function = u"Loader::loadStuff";
    if (OXA->singleLanguage >= 0) {
        OXA->defaultLanguage = OXA->singleLanguage;
        oxaLog(function, u"Single language mode (%d).", OXA->defaultLanguage);
        return;
    }
    oxaLog(function, u"Multilanguage mode (%d).", OXA->defaultLanguage);
    checkLanguageData(*OXA->language);
    if (OXA->defaultLanguage == DETECT_LANGUAGE)
        OXA->defaultLanguage = ContextLanguageSelect::autodetectLanguage();
    else if (OXA->defaultLanguage < 0)
        GLOBAL->contextManager->push(new ContextLanguageSelect);
}

// Only builds the list; nothing is loaded until the loader runs the steps. The table is walked
// once for each group of kinds, so its entries may be mixed, but within a group they keep their
// order.
std::vector<Loader::Step> gameLoadingSteps()
{
    std::vector<Loader::Step> steps;
    // The first frame draws the empty bar before anything is loaded.
    steps.push_back([](Loader&) {});
    addStreamSteps(steps);
    for (const ResourceEntry& entry : resourceTable()) {
        // The start-up textures were already registered by GameGlobal::initPreLoader, before the
        // loader was made.
        if (entry.kind == ResourceEntry::Kind::Texture && !entry.bStartup)
            steps.push_back(textureStep(entry));
    }
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind == ResourceEntry::Kind::Sound)
            steps.push_back(soundStep(entry));
        else if (entry.kind == ResourceEntry::Kind::SoundGroup)
            steps.push_back(soundGroupStep(entry));
    }
    steps.push_back(chooseLanguageMode);
    steps.push_back(selectLanguage);
    for (const GameFontSpec& font : GAME_FONTS)
        steps.push_back(fontPagesStep(font));
    // A second loop, so that the glyph pages of all fonts are registered before the first font is
    // put together from them.
    for (const GameFontSpec& font : GAME_FONTS)
        steps.push_back(fontStep(font));
    // Must stay last: it starts the rest of the game, which may then count on every resource being
    // registered.
    steps.push_back(handOver);
    return steps;
}

void loadGameTextures(OxaBase& owner)
{
    OXA->fileManager->useWad(getDataArchivePath());
    for (const ResourceEntry& entry : resourceTable()) {
        // Start-up textures are included here, unlike in the loader's steps, because this call
        // makes all of the table's textures itself.
        if (entry.kind != ResourceEntry::Kind::Texture)
            continue;
        Texture* texture = makeTexture(entry);
        owner.addChild(texture);
        // Uses nameTexture and not addTexture, which would give the texture to the game's resource
        // owner instead of the one passed in.
        Loader::nameTexture(texture, text(entry.name));
    }
}

void loadGameSounds(OxaBase& owner)
{
    OXA->fileManager->useWad(getDataArchivePath());
    for (const ResourceEntry& entry : resourceTable()) {
        OxaBase* resource = nullptr;
        // Delayed loading is requested outright here, whatever OXA->bEnableDelayedLoad says.
        if (entry.kind == ResourceEntry::Kind::Stream)
            resource = makeStream(entry, true);
        else if (entry.kind == ResourceEntry::Kind::Sound)
            resource = makeSound(entry, true);
        else if (entry.kind == ResourceEntry::Kind::SoundGroup)
            Loader::soundGroupRes(owner, text(entry.name), text(entry.file), entry.minInterval);
        // Nothing is left to do for a sound group, which soundGroupRes has already given to the
        // owner and registered, or for a texture, which this function passes over.
        if (!resource)
            continue;
        owner.addChild(resource);
        OXA->resourceManager->addResource(resource, text(entry.name));
    }
}
