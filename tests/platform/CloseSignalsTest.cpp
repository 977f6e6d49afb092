#include "platform/ProcessControl.h"
#include "platform/SdlSubsystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

// What a test program does: it starts SDL's input and sound, installs no
// close handlers, and is told to stop.
void signalAfterStartingSdl(int signal)
{
    platform::startSdlSubsystems(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_AUDIO);
    std::raise(signal);
    std::_Exit(0);
}

// The game's handlers, and two signals before its event pump took the first.
void signalTwiceUntaken(int signal)
{
    platform::installCloseSignals();
    std::raise(signal);
    std::raise(signal);
    std::_Exit(0);
}

}  // namespace

TEST(CloseSignalsDeathTest, AProgramWithoutCloseHandlersEndsOnTheSignalAlsoOnceSdlRuns)
{
    for (int signal : {SIGTERM, SIGINT})
        EXPECT_EXIT(signalAfterStartingSdl(signal), ::testing::KilledBySignal(signal), "") << signal;
}

TEST(CloseSignalsDeathTest, ASecondSignalBeforeTheFirstIsTakenEndsTheProgram)
{
    for (int signal : {SIGTERM, SIGINT})
        EXPECT_EXIT(signalTwiceUntaken(signal), ::testing::KilledBySignal(signal), "") << signal;
}
