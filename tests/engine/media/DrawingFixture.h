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

// An engine with an 800 x 480 graphics device over the recording display and
// a file manager that reads from the disk.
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
        graphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        oxa.pOxaGraphics = graphics.get();
        oxa.fileManager = std::make_unique<FileManager>();
        oxa.fileManager->bDiskOverride = true;
        // The batch outlives the tests of one process.
        VertexBatch::instance().state = {};
        VertexBatch::instance().setWorld(Matrix::identity());
    }

    ~DrawingFixture() override
    {
        // Nothing collected here reaches a later device.
        flush();
        oxa.pOxaGraphics = nullptr;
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
    Oxa oxa{clock};
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    RecordingRenderDevice* recorder = nullptr;
    std::unique_ptr<OxaGraphics> graphics;
};
