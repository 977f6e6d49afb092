/*
 * Checks how manifest text becomes entries, and which text is refused. Inline text goes through
 * parseManifest and the manifest at FORGE_MANIFEST through loadManifest; both hand back an
 * optional Manifest and take an error string, which the assertions print when they fail. Accepted
 * lines are compared field by field, refused ones by their message, and the manifest on disk by
 * the frame counts of chosen textures.
 */
#include "Manifest.h"

#include <gtest/gtest.h>

namespace {

TEST(ManifestTest, ParsesTheLayoutOfEachKind)
{
    std::string error;
    const std::optional<Manifest> manifest = parseManifest(
        "# comment\n"
        "\n"
        "texture hud gfx/hud.tga sizes=256x48,320x40 flags=2 anchor=0:7,1:1 # the HUD\n"
        "texture medals gfx/medals.tga frames=15 size=64x64 cols=5 anchor=all:5 origin=0,-16 tile startup\n"
        "texture languageFlags gfx/f.tga frames=2 size=8x8 archive=language.v2\n"
        "sound pop sfx/pop.ogg max=3 interval=0.025 # pops\n"
        "stream musicMenu sfx/music/a.ogg loop\n"
        "group rocks rock interval=0.25 # rocks\n",
        error);
    ASSERT_TRUE(manifest) << error;
    // Eight lines give six entries, as the comment line and the blank one add none. Stopping here
    // on a wrong count keeps the indexing below in range.
    ASSERT_EQ(manifest->entries.size(), 6u);

    // Without frames=, the two sizes make two frames. Each anchor is frame:keypad, so 1:1 is the
    // second frame at keypad place 1.
    const ManifestEntry& hud = manifest->entries[0];
    EXPECT_EQ(hud.frames, 2);
    EXPECT_FALSE(hud.isGrid());
    EXPECT_EQ(hud.frameSize(1).width, 320);
    EXPECT_EQ(hud.flags, 2);
    ASSERT_EQ(hud.anchors.size(), 2u);
    EXPECT_EQ(hud.anchors[1].frame, 1);
    EXPECT_EQ(hud.anchors[1].keypad, 1);
    EXPECT_EQ(hud.note, "the HUD");

    // An anchor for all frames is stored as frame -1.
    const ManifestEntry& medals = manifest->entries[1];
    EXPECT_EQ(medals.frames, 15);
    EXPECT_EQ(medals.columns, 5);
    EXPECT_EQ(medals.anchors[0].frame, -1);
    EXPECT_EQ(medals.originY, -16);
    EXPECT_TRUE(medals.bTileable);
    EXPECT_TRUE(medals.bStartup);

    EXPECT_EQ(manifest->entries[2].archive, "language.v2");

    const ManifestEntry& pop = manifest->entries[3];
    EXPECT_EQ(pop.kind, ManifestEntry::Kind::Sound);
    EXPECT_EQ(pop.maxPlaybacks, 3);
    EXPECT_DOUBLE_EQ(pop.minInterval, 0.025);

    EXPECT_EQ(manifest->entries[4].kind, ManifestEntry::Kind::Stream);
    EXPECT_TRUE(manifest->entries[4].bLoop);

    // A group's third word is kept in file, though here it is no path.
    const ManifestEntry& rocks = manifest->entries[5];
    EXPECT_EQ(rocks.kind, ManifestEntry::Kind::Group);
    EXPECT_EQ(rocks.file, "rock");
    EXPECT_DOUBLE_EQ(rocks.minInterval, 0.25);
    EXPECT_EQ(manifest->textures().size(), 3u);
}

TEST(ManifestTest, RefusesMalformedLinesWithTheirNumber)
{
    // Tokens are judged by kind: max= passes on a sound but not on a stream or a group. A
    // well-formed anchor on frame 3 of this texture gets its own message, while keypad place 10
    // already fails as a token.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"picture a gfx/a.tga size=8x8\n", "unknown kind"},
        {"texture a\n", "a name and a file"},
        {"texture a gfx/a.tga\n", "size="},
        {"texture a gfx/a.tga size=8by8\n", "bad layout token"},
        {"texture a gfx/a.tga size=8x8 frames=0\n", "bad layout token"},
        {"texture a gfx/a.tga size=8x8 anchor=3:5\n", "anchor of a frame"},
        {"texture a gfx/a.tga size=8x8 anchor=0:10\n", "bad layout token"},
        {"sound a sfx/a.ogg max=x\n", "bad layout token"},
        {"stream a sfx/a.ogg max=2\n", "bad layout token"},
        {"group a a max=2\n", "bad layout token"},
        {"sound a sfx/a.ogg startup\n", "bad layout token"},
        {"sound a sfx/a.ogg\nsound a sfx/b.ogg\n", "listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseManifest(std::string("# head\n") + c.text, error));
        // Searching back from position 0 can match only at the very start, so the message must
        // open with these words.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ManifestTest, TheGameManifestHoldsTheLayoutsTheCodeExpects)
{
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(FORGE_MANIFEST, error);
    ASSERT_TRUE(manifest) << error;
    const struct {
        const char* name;
        int frames;
    } layouts[] = {{"gromletBodyStripes", 48}, {"gromletFace", 225}, {"bossMotherDuz4Chips", 102},
                   {"supernova", 9},           {"languageFlags", 15}, {"medals", 15},
                   {"barrier", 18},            {"barrierApplecore", 3}, {"hud", 4}};
    for (const auto& layout : layouts) {
        const ManifestEntry* entry = manifest->find(layout.name);
        // An unlisted name ends the test here, before the null entry is read.
        ASSERT_NE(entry, nullptr) << layout.name;
        EXPECT_EQ(entry->frames, layout.frames) << layout.name;
    }
}

}  // namespace
