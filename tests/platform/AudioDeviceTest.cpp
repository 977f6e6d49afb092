/*
 * Opens an AudioDevice on a Mixer and watches the channel's position to see whether the device is
 * asking for frames. Nothing else renders from the mixer here, so a moving position means the
 * device is feeding and a still one means it has stopped. The other tests make opening fail and
 * expect an error code together with a reason.
 */
#include "platform/AudioDevice.h"
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using platform::AudioDevice;
using platform::AudioError;
using platform::Mixer;

namespace {

// SDL's dummy driver opens a device that asks for frames like a real one,
// on any machine.
class AudioDeviceTest : public testing::Test {
protected:
    // Overwrites the value, so the driver name that one test breaks does not reach the next.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(AudioDeviceTest, FeedsTheDeviceFromTheMixer)
{
    Mixer mixer(11025);
    // About nine seconds at 11025 Hz, so the channel does not run out during the short checks.
    const std::vector<float> frames(100000, 0.1f);
    const platform::AudioHandle channel = mixer.newChannel(mixer.createSample(frames, 1, 11025, 1, false));
    ASSERT_TRUE(mixer.play(channel, false));

    AudioDevice device;
    EXPECT_EQ(device.driverName(), "dummy");
    ASSERT_EQ(device.open(mixer, -1), AudioError::Ok) << device.failureDetail();
    EXPECT_TRUE(device.isOpen());
    EXPECT_GT(device.bufferFrames(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames are fetched in the background, so the test polls; the deadline turns a silent device
    // into a failure instead of a hang.
    while (mixer.position(channel) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(mixer.position(channel), 0);
    device.close();
    EXPECT_FALSE(device.isOpen());
    const int64_t stopped = mixer.position(channel);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.position(channel), stopped);
}

TEST_F(AudioDeviceTest, ADeviceThatDoesNotExistIsRefused)
{
    Mixer mixer;
    AudioDevice device;
    EXPECT_EQ(device.open(mixer, int(device.deviceNames().size()) + 5), AudioError::Device);
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.failureDetail().empty());
}

TEST_F(AudioDeviceTest, NoDriverMeansNoDeviceAndAReason)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Mixer mixer;
    AudioDevice device;
    EXPECT_EQ(device.driverName(), "");
    EXPECT_TRUE(device.deviceNames().empty());
    EXPECT_EQ(device.open(mixer, -1), AudioError::Driver);
    EXPECT_FALSE(device.failureDetail().empty());
}

}  // namespace
