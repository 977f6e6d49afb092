#pragma once

#include "engine/base/CodePages.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Quad.h"
#include "engine/media/SkinDescription.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// Glyph pages made in memory over the recording device. Every skin is a
// solid block in a colour of its own, so that its copies can be told apart,
// and what is drawn is read back as quads in virtual-screen coordinates.
class GlyphFontFixture : public DrawingFixture {
protected:
    struct Size {
        int width;
        int height;
    };

    // The quads of the collected draws, in drawing order.
    struct DrawnQuad {
        float left, top, right, bottom;
        TextureHandle texture;
        uint32_t color;
    };

    static constexpr int PAGE_SIDE = 256;
    static constexpr int ROW_HEIGHT = 16;

    static uint32_t colorOf(size_t texture, size_t skin)
    {
        return 0xFF000000u | uint32_t(texture + 1) << 16 | uint32_t(skin + 1);
    }

    // Skins laid out in rows from the top left, in the order given.
    Texture* makeGlyphTexture(const std::vector<Size>& sizes)
    {
        auto texture = std::make_unique<Texture>(PAGE_SIDE, PAGE_SIDE, Texture::FLAG_KEEP_SOURCE);
        for (Skin* skin : texture->skins)
            delete skin;
        texture->skins.clear();
        SkinDescription description;
        description.imageWidth = PAGE_SIDE;
        description.imageHeight = PAGE_SIDE;
        MemoryImageFile& image = *texture->getSavedSourceData();
        int x = 0;
        int y = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Size size = sizes[i];
            if (x + size.width > PAGE_SIDE) {
                x = 0;
                y += ROW_HEIGHT;
            }
            description.skins.push_back({x, y, size.width, size.height, 0, 0});
            for (int row = y; row < y + size.height; ++row)
                std::fill_n(&image.pixel(x, row), size.width, colorOf(textures.size(), i));
            x += size.width;
        }
        texture->createSkins(description);
        textures.push_back(std::move(texture));
        return textures.back().get();
    }

    // A texture of count skins of one size, with some made different.
    Texture* makeGlyphTexture(size_t count, Size size, const std::map<size_t, Size>& exceptions = {})
    {
        std::vector<Size> sizes(count, size);
        for (const auto& [index, different] : exceptions)
            sizes[index] = different;
        return makeGlyphTexture(sizes);
    }

    // Every position of the Western code page, by character.
    Texture* makeWesternPage(Size size, const std::map<char16_t, Size>& exceptions)
    {
        const CodePage& page = *findCodePage(1252);
        std::map<size_t, Size> byPosition;
        for (size_t position = 0; position < 256; ++position) {
            const auto found = exceptions.find(page.characters[position]);
            if (found != exceptions.end())
                byPosition[position] = found->second;
        }
        return makeGlyphTexture(256, size, byPosition);
    }

    std::vector<DrawnQuad> drawnQuads()
    {
        flush();
        std::vector<DrawnQuad> quads;
        for (const RecordingRenderDevice::Draw& draw : recorder->draws) {
            // Strips reach the device as lists: six vertices a quad.
            for (size_t first = 0; first + 6 <= draw.vertices.size(); first += 6) {
                DrawnQuad quad{1e9f, -1e9f, -1e9f, 1e9f, draw.texture, draw.factor};
                for (size_t i = first; i < first + 6; ++i) {
                    const RenderVertex& v = draw.vertices[i];
                    quad.left = std::min(quad.left, v.x);
                    quad.right = std::max(quad.right, v.x);
                    quad.top = std::max(quad.top, v.y);
                    quad.bottom = std::min(quad.bottom, v.y);
                }
                quads.push_back(quad);
            }
        }
        recorder->draws.clear();
        return quads;
    }

    std::vector<std::unique_ptr<Texture>> textures;
};
