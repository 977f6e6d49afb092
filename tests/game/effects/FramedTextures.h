#pragma once

#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Empty textures standing in for the game's pictures, each a grid of equal
// frames (as many to a row as fit in a 256-texel texture), registered as "<name>" and its frames as "<name>:<index>". The
// list owns them; it goes before the engine.
class FramedTextures {
public:
    Texture* add(ResourceManager& resources, const std::u16string& name, int frames, int width, int height)
    {
        const int columns = std::clamp(SIDE / width, 1, frames);
        const int rows = (frames + columns - 1) / columns;
        auto texture = std::make_unique<Texture>(width * columns, height * rows, 0);
        for (Skin* skin : texture->skins)
            delete skin;
        texture->skins.clear();
        for (int i = 0; i < frames; ++i) {
            const int left = i % columns * width;
            const int top = i / columns * height;
            auto* quad = new Quad;
            quad->pTexture = texture.get();
            quad->setRegion(left, top, top + height, left + width);
            texture->skins.push_back(quad);
            resources.addResource(quad, name + u":" + std::u16string(1, char16_t(u'0' + i)));
        }
        resources.addResource(texture.get(), name);
        list.push_back(std::move(texture));
        return list.back().get();
    }

    Texture* operator[](size_t i) const { return list[i].get(); }
    void clear() { list.clear(); }

private:
    static constexpr int SIDE = 256;

    std::vector<std::unique_ptr<Texture>> list;
};
