#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "support/FakeClock.h"
#include "support/ScriptedInput.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

inline std::ostream& operator<<(std::ostream& out, const Vec3& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Equal to a thousandth in each component: window pixels map to the virtual
// screen by float fractions.
inline ::testing::AssertionResult near(const Vec3& actual, const Vec3& expected)
{
    const Vec3 d = actual - expected;
    if (std::abs(d.x) <= 1e-3f && std::abs(d.y) <= 1e-3f && std::abs(d.z) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// An engine with a display of 1600 x 960 window pixels showing the whole
// virtual screen, so that a window point (x, y) lies at (x / 2, 480 - y / 2),
// and an input device driven by a script at 64 frames per second.
class InputTest : public ::testing::Test {
protected:
    OxaInput& start(bool bReleaseMode = true)
    {
        settings.setInt(1600, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(960, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(true, u"OxaGraphics", u"bFullScreen");
        auto display = std::make_unique<NullDisplay>();
        display->modes = {{1600, 960, 22, 60}};
        engine->pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), bReleaseMode);
        // The log of the test's device starts here, after the engine's own.
        logStart = readFileBytes(testUserFolder() + "Kestrov.log").size();
        input = std::make_unique<OxaInput>(settings, bReleaseMode, script.makeSource());
        script.attach(*input);
        return *input;
    }

    std::string log() const { return readFileBytes(testUserFolder() + "Kestrov.log").substr(logStart); }

    FakeClock clock;
    MemoryIniFile settings{MemoryBuffer()};
    ScriptedInput script{clock};
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    size_t logStart = 0;
    // Last, so that it goes before the engine, the display and its script.
    std::unique_ptr<OxaInput> input;
};
