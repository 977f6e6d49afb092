/*
 * Tests the forge from manifest to archive bytes. Most tests forge into in-memory sinks, one per
 * archive name, and then look at the entries written: each texture gives a picture file and a
 * ".preload" file describing its frames. The rest check one texture's frame offsets directly, the
 * error for a name the forge can't draw, and the sink that writes to a folder.
 */
#include "Forge.h"
#include "ForgeManifest.h"
#include "Paint.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drawing text loads fonts whose caches live until the process ends.
class DrawingCaches : public ::testing::Environment {
public:
    void TearDown() override { releaseDrawingCaches(); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it, so nothing here may.
const auto* const drawingCaches = ::testing::AddGlobalTestEnvironment(new DrawingCaches);

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the unsigned subtraction would wrap round for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Forges into one in-memory sink per archive.
struct Archives {
    std::map<std::string, MemoryArchiveSink> sinks;
    // A sink is made when its archive is first named. Map elements stay where they are as others
    // are added, so the references handed out remain good; the chooser holds this object's address
    // and must not outlive it.
    SinkChooser chooser() { return [this](const std::string& archive) -> ArchiveSink& { return sinks[archive]; }; }
};

TEST(ForgeTest, EveryManifestTextureIsProducedWithItsLayout)
{
    Archives archives;
    std::string error;
    // The empty name list has to select every texture, since the loop below expects each one in
    // its archive.
    ASSERT_TRUE(forgeTextures(gameManifest(), {}, archives.chooser(), nullptr, error)) << error;

    const std::vector<const ManifestEntry*> textures = gameManifest().textures();
    ASSERT_FALSE(textures.empty());
    for (const ManifestEntry* entry : textures) {
        SCOPED_TRACE(entry->name);
        const auto& entries = archives.sinks[entry->archive].entries;
        const auto image = entries.find(entry->file);
        const auto preload = entries.find(entry->file + ".preload");
        ASSERT_NE(image, entries.end());
        ASSERT_NE(preload, entries.end());

        PixelImage decoded;
        std::u16string decodeError;
        const bool jpeg = endsWith(entry->file, ".jpg");
        ASSERT_TRUE(jpeg ? decoded.loadJPG(image->second, 0, decodeError)
                         : decoded.loadTGA(image->second, 0, decodeError));

        const std::optional<SkinDescription> description = SkinDescription::decodePreload(preload->second);
        ASSERT_TRUE(description);
        EXPECT_EQ(int(description->skins.size()), entry->frames);
        EXPECT_EQ(description->imageWidth, decoded.width);
        EXPECT_EQ(description->imageHeight, decoded.height);
        // JPEG carries no alpha channel, so only the TGA pictures may be described as having one.
        EXPECT_EQ(description->bHasAlpha, !jpeg);
        for (size_t i = 0; i < description->skins.size(); ++i) {
            const SkinRegion& skin = description->skins[i];
            const ManifestEntry::FrameSize size = entry->frameSize(int(i));
            EXPECT_EQ(skin.width, size.width);
            EXPECT_EQ(skin.height, size.height);
            // Each frame must lie wholly inside the picture: a frame 32 wide at left 96 just fits
            // a picture 128 wide, and at left 97 it does not.
            EXPECT_TRUE(skin.left >= 0 && skin.top >= 0 && skin.left + skin.width <= decoded.width &&
                        skin.top + skin.height <= decoded.height);
        }
        // A picture with nothing in it would pass every check above.
        if (entry->name != "gui-invisible") {
            bool drawn = false;
            // One pixel with any alpha at all is enough to count as drawn.
            for (uint32_t pixel : decoded.pixels)
                drawn = drawn || (pixel >> 24) != 0;
            EXPECT_TRUE(drawn);
        }
    }
}

TEST(ForgeTest, LanguageFlagsGoToTheirOwnArchive)
{
    Archives archives;
    std::string error;
    ASSERT_TRUE(forgeTextures(gameManifest(), {"languageFlags", "logo"}, archives.chooser(), nullptr, error));
    EXPECT_EQ(archives.sinks["language.v2"].entries.count("gfx/system/languageflags.tga"), 1u);
    // The empty name is the archive of entries that name none of their own. Indexing makes an
    // empty sink if nothing was written there, so the count is 0 rather than an error.
    EXPECT_EQ(archives.sinks[""].entries.count("gfx/system/languageflags.tga"), 0u);
    EXPECT_EQ(archives.sinks[""].entries.count("gfx/logo4.tga.preload"), 1u);
}

TEST(ForgeTest, SameSourcesGiveTheSameBytes)
{
    const std::vector<std::string> subset = {"starfield", "gromletFace", "bossMotherDuz4Chips", "worldmap", "hud"};
    Archives first, second;
    std::string error;
    ASSERT_TRUE(forgeTextures(gameManifest(), subset, first.chooser(), nullptr, error));
    ASSERT_TRUE(forgeTextures(gameManifest(), subset, second.chooser(), nullptr, error));
    // Each name gives a picture and its preload, so the five names make ten entries. Without this
    // check two empty results would compare equal below.
    EXPECT_EQ(first.sinks[""].entries.size(), subset.size() * 2);
    EXPECT_TRUE(first.sinks[""].entries == second.sinks[""].entries);
}

TEST(ForgeTest, ShellChipsCarryTheOffsetsThatAssembleTheShell)
{
    const ManifestEntry* chips = gameManifest().find("bossMotherDuz4Chips");
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->frames, 102);
    const std::optional<ForgedTexture> texture = forgeTexture(*chips);
    ASSERT_TRUE(texture);
    // The set drops repeated pairs, so 102 offsets from 102 frames mean that no two chips share a
    // place.
    std::set<std::pair<int, int>> offsets;
    for (const SkinRegion& skin : texture->description.skins)
        offsets.insert({skin.originAdjustX, skin.originAdjustY});
    EXPECT_EQ(offsets.size(), 102u);
}

TEST(ForgeTest, UnknownTextureNameFailsWithItsName)
{
    // A copy, because the shared manifest is constant and serves the other tests too.
    Manifest extra = gameManifest();
    std::string error;
    // The line parses although nothing draws that name, so the failure has to come from forging.
    std::optional<Manifest> unknown = parseManifest("texture noSuchArt gfx/none.tga size=8x8\n", error);
    ASSERT_TRUE(unknown);
    extra.entries.push_back(unknown->entries[0]);
    Archives archives;
    EXPECT_FALSE(forgeTextures(extra, {"noSuchArt"}, archives.chooser(), nullptr, error));
    EXPECT_NE(error.find("noSuchArt"), std::string::npos);
}

TEST(ForgeTest, StagingFolderSinkWritesNestedEntries)
{
    StagingFolderSink sink(testUserFolder() + "staging");
    // The entry's folders lie several levels below the staging folder, so the sink has to create
    // them itself.
    sink.add("gfx/gui/game/a.tga", {1, 2, 3});
    EXPECT_TRUE(sink.ok());
    EXPECT_EQ(readFileBytes(testUserFolder() + "staging/gfx/gui/game/a.tga"), std::string("\x01\x02\x03"));
}

}  // namespace
