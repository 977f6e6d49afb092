#pragma once

#include "platform/AudioError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Mixer;

// The sound output: an SDL audio device that pulls its stereo frames from a
// mixer on SDL's own thread. When no device opens the mixer simply goes
// unheard, and the caller decides how to carry on without sound.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The name of the audio driver in use; empty when none started.
    std::string driverName() const;
    // The output devices the driver offers, in its order.
    std::vector<std::string> deviceNames() const;

    // Opens output `index` of deviceNames(), or the system's default for -1,
    // at the mixer's output rate, and starts it. The mixer must outlive the
    // open device.
    AudioError open(Mixer& mixer, int index);
    void close();
    bool isOpen() const { return device != 0; }
    // The frames the device asks for at a time; 0 while closed.
    int bufferFrames() const { return buffer; }
    // The system's own words on the last failure.
    const std::string& failureDetail() const { return detail; }

private:
    static void feed(void* mixer, uint8_t* stream, int bytes);

    bool bStarted = false;
    uint32_t device = 0;
    int buffer = 0;
    std::string detail;
};

}  // namespace platform
