#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/OxaTimer.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/ResourceManager.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>

// An engine whose graphics device is an 800 x 480 one over the recording
// display, and whose file manager reads from the disk. As at the game's
// start-up, a pointer texture is registered as "mousePointer", here with one
// 32 x 32 frame.
class DrawingFixture : public ::testing::Test {
protected:
    DrawingFixture()
    {
        settings.setInt(800, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(480, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(true, u"OxaGraphics", u"bFullScreen");
        auto display = std::make_unique<NullDisplay>();
        display->modes = {{800, 480, 22, 60}};
        recorder = &display->recorder;
        recorder->bKeepDraws = true;
        oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        graphics = oxa.pOxaGraphics.get();
        oxa.fileManager->bDiskOverride = true;
        // The batch outlives the tests of one process.
        VertexBatch::instance().state = {};
        VertexBatch::instance().setWorld(Matrix::identity());
        pointerTexture = std::make_unique<Texture>(32, 32, 0);
        oxa.resourceManager->addResource(pointerTexture.get(), u"mousePointer");
    }

    // Gives the pointer texture more frames, each a quad of the whole image.
    void addPointerFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            Quad* quad = new Quad;
            quad->pTexture = pointerTexture.get();
            quad->setRegion(0, 0, 32, 32);
            pointerTexture->skins.push_back(quad);
        }
    }

    ~DrawingFixture() override
    {
        // Nothing collected here reaches a later device.
        flush();
    }

    void flush() { VertexBatch::instance().flush(graphics->device()); }

    // The next frame starts `seconds` after the previous one.
    void nextFrame(double seconds)
    {
        clock.advance(seconds);
        oxa.timer->wait();
        ++oxa.frameNumber;
    }

    FakeClock clock;
    // The device's settings outlive the engine, which owns the device.
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    Oxa oxa{clock};
    RecordingRenderDevice* recorder = nullptr;
    OxaGraphics* graphics = nullptr;
    std::unique_ptr<Texture> pointerTexture;
};
