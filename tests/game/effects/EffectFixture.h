#pragma once

#include "engine/base/EngineCore.h"
#include "engine/media/DrawingFixture.h"
#include "engine/media/Quad.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/FramedTextures.h"

#include <memory>
#include <string>
#include <vector>

// The recording device of an 800 x 480 screen with the effects' pictures
// registered by name.
class EffectFixture : public DrawingFixture {
protected:
    EffectFixture() { oxaRandomSeed = 1; }

    Texture* addTexture(const std::u16string& name, int frames, int width, int height)
    {
        return textures.add(*oxa.resourceManager, name, frames, width, height);
    }

    // Every picture the particle bursts look up.
    void addParticleTextures()
    {
        addTexture(u"explosion", 16, 64, 64);
        addTexture(u"smoke", 16, 64, 64);
        addTexture(u"glint", 1, 32, 32);
        addTexture(u"particleVent", 1, 32, 32);
        addTexture(u"flareBig", 1, 128, 128);
        addTexture(u"spark", 2, 32, 8);
        for (const char16_t* debris : {u"debrisNut", u"debrisScrew", u"debrisPanel", u"debrisGlass", u"debrisGlass2",
                                       u"debrisEggshell"})
            addTexture(debris, 4, 16, 16);
    }

    // Ticks the object n times by dt, as its parent would.
    static void run(OxaBase& object, int n, double dt)
    {
        for (int i = 0; i < n; ++i)
            object.tick(0, dt);
    }

    // Draws a skin on a sprite of the colour.
    std::vector<RecordingRenderDevice::Draw> drawsOfSkin(Skin* skin, uint32_t color)
    {
        Renderable sprite;
        sprite.pSkin = skin;
        sprite.color = color;
        sprite.updateVisuals();
        return drawsOf(sprite);
    }

    // Draws the object and returns the device draws it made.
    std::vector<RecordingRenderDevice::Draw> drawsOf(OxaBase& object)
    {
        recorder->draws.clear();
        VertexBatch::instance().drawCalls = 0;
        object.render();
        flush();
        return recorder->draws;
    }

    FramedTextures textures;
};
