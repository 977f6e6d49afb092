#include "engine/base/StringUtil.h"
#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/app/GlGameFixture.h"
#include "game/app/ResourceTable.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class PicturesGlTest : public GlGameTest {
protected:
    // The frame drawn turned, enlarged and between pixels, so that bilinear
    // filtering reads the picture's edges.
    std::vector<uint32_t> drawn(Skin* skin)
    {
        Renderable sprite;
        sprite.pSkin = skin;
        sprite.position = {0.37f, -0.21f, 0};
        sprite.rotation = {0, 0, 0.4f};
        sprite.scale = {1.3f, 1.3f, 1};
        sprite.updateVisuals();
        drawFrame(sprite, 0, 0, BLACK);
        return pixels;
    }
};

// Every picture of the game that shares the atlas shows the same pixels as
// on a texture of its own (its first, middle and last frames): nothing of a
// neighbour on the page shows at its edges. Under bilinear filtering the
// coordinates on a page eight times as wide round differently, so that here
// and there a pixel between two texels of very different colours is two
// steps off.
TEST_F(PicturesGlTest, EveryPackedPictureDrawsAsOnATextureOfItsOwn)
{
    int packed = 0;
    int frames = 0;
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind != ResourceEntry::Kind::Texture || !entry.archive.empty())
            continue;
        const std::u16string name(entry.name);
        auto* loaded = dynamic_cast<Texture*>(engine->resourceManager->find(false, name));
        ASSERT_NE(loaded, nullptr) << wideToUtf8(name);
        if (!loaded->isPacked())
            continue;
        Texture own(entry.textureFlags, std::u16string(entry.file));
        // Where a sheet fills its texture, the texture wrapped the opposite
        // edge in at a frame on its edge; on the page the frame's own edge
        // borders it instead.
        int right = 0;
        int bottom = 0;
        for (const Skin* skin : own.skins) {
            right = std::max(right, static_cast<const Quad*>(skin)->region.right);
            bottom = std::max(bottom, static_cast<const Quad*>(skin)->region.bottom);
        }
        const auto onAWrappedEdge = [&](const Skin* skin) {
            const Rect& r = static_cast<const Quad*>(skin)->region;
            return (right >= own.realWidth && (r.left == 0 || r.right == own.realWidth)) ||
                   (bottom >= own.realHeight && (r.top == 0 || r.bottom == own.realHeight));
        };
        ++packed;
        ASSERT_EQ(own.skins.size(), loaded->skins.size());
        const size_t last = own.skins.size() - 1;
        for (const size_t frame : {size_t(0), last / 2, last}) {
            if (onAWrappedEdge(own.skins[frame]))
                continue;
            ++frames;
            own.skins[frame]->origin = loaded->skins[frame]->origin;
            const std::vector<uint32_t> expected = drawn(own.skins[frame]);
            const std::vector<uint32_t> actual = drawn(loaded->skins[frame]);
            int differing = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                for (int shift = 0; shift < 32; shift += 8) {
                    const int a = int((expected[i] >> shift) & 0xFF);
                    const int b = int((actual[i] >> shift) & 0xFF);
                    differing += std::abs(a - b) > 2;
                }
            }
            EXPECT_EQ(differing, 0) << wideToUtf8(name) << " frame " << frame;
        }
    }
    EXPECT_GT(packed, 100);
    EXPECT_GT(frames, 300);
}

}  // namespace
