/*
 * Checks the built data archive against the manifest it was made from. The test sets up the engine
 * with a fake clock, settings in memory and a NullDisplay, opens Kestrov.dat, then binds each
 * texture and compares its frame count and sizes with the manifest entry.
 */
#include "Manifest.h"

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// Every texture of the manifest loads from the built data archive through its
// skin description, with the frames and sizes the game expects, and uploads.
TEST(ArchiveTexturesTest, EveryManifestTextureLoadsFromTheDataArchive)
{
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(FORGE_MANIFEST, error);
    ASSERT_TRUE(manifest) << error;

    FakeClock clock;
    MemoryBuffer empty;
    MemoryIniFile settings(empty);
    Oxa oxa(clock);
    // The size must be in the settings before OxaGraphics is built from them, and it matches the
    // one mode the display offers.
    settings.setInt(800, u"OxaGraphics", u"videoModeWidth");
    settings.setInt(480, u"OxaGraphics", u"videoModeHeight");
    auto display = std::make_unique<NullDisplay>();
    display->modes = {{800, 480, 22, 60}};
    oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
    oxa.fileManager->useWad(getProgramFolder() + u"Kestrov.dat");

    for (const ManifestEntry* entry : manifest->textures()) {
        // Only entries that name no archive of their own are looked for in Kestrov.dat.
        if (!entry->archive.empty())
            continue;
        SCOPED_TRACE(entry->name);
        Texture texture(entry->flags, utf8ToWide(entry->file));
        texture.bind();
        // A wrong count ends the test here, so the loop below does not index past the loaded
        // skins.
        ASSERT_EQ(int(texture.skins.size()), entry->frames);
        for (int i = 0; i < entry->frames; ++i) {
            const ManifestEntry::FrameSize size = entry->frameSize(i);
            EXPECT_FLOAT_EQ(texture.skins[size_t(i)]->width, float(size.width)) << i;
            EXPECT_FLOAT_EQ(texture.skins[size_t(i)]->height, float(size.height)) << i;
        }
    }
}

}  // namespace
