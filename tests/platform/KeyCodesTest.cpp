/*
 * Checks keyCodeFromScancode in two ways: against a table of expected codes, with 0 for keys that
 * have none, and over the whole scancode range for codes given twice.
 */
#include "platform/KeyCodes.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(KeyCodes, MapScancodesToStoredKeyCodes)
{
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_LSHIFT, 42},  {SDL_SCANCODE_F12, 88},     {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},  {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_RALT, 184},   {SDL_SCANCODE_PAUSE, 197},  {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F24, 0},
    };
    for (const auto& [scancode, code] : cases)
        EXPECT_EQ(platform::keyCodeFromScancode(scancode), code) << scancode;
    // The values just outside the range at either end must give 0 as well.
    EXPECT_EQ(platform::keyCodeFromScancode(-1), 0);
    EXPECT_EQ(platform::keyCodeFromScancode(SDL_NUM_SCANCODES), 0);
}

TEST(KeyCodes, DistinctKeysGetDistinctCodes)
{
    std::set<int> seen;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const int code = platform::keyCodeFromScancode(scancode);
        // Many keys share 0, and SDL_SCANCODE_NONUSHASH may share its code with another key;
        // neither counts as a clash.
        if (code == 0 || scancode == SDL_SCANCODE_NONUSHASH)
            continue;
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice";
        // Every code fits into one byte.
        EXPECT_LT(code, 256);
    }
}

}  // namespace
