#pragma once

#include "engine/core/FileManager.h"
#include "engine/core/MemoryBuffer.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Oxa.h"
#include "engine/core/OxaTimer.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/VertexBatch.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>

// An engine whose graphics device is an 800 x 480 one over the recording
// display, and whose file manager reads from the disk.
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
        oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        graphics = oxa.pOxaGraphics.get();
        oxa.fileManager->bDiskOverride = true;
        // The batch outlives the tests of one process.
        VertexBatch::instance().state = {};
        VertexBatch::instance().setWorld(Matrix::identity());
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
};
