#pragma once

#include "platform/AudioOutput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The sound output: an SDL audio device that pulls its stereo frames from a
// mixer on SDL's own thread. When no device opens the mixer simply goes
// unheard, and the caller decides how to carry on without sound.
class AudioDevice : public AudioOutput {
public:
    AudioDevice();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // SDL's version, as linked.
    uint32_t version() const override;
    std::string driverName() const override;
    std::vector<std::string> deviceNames() const override;

    AudioError open(Mixer& mixer, int index) override;
    void close() override;
    bool isOpen() const override { return device != 0; }
    int bufferFrames() const override { return buffer; }
    const std::string& failureDetail() const override { return detail; }

private:
    static void feed(void* mixer, uint8_t* stream, int bytes);

    bool bStarted = false;
    uint32_t device = 0;
    int buffer = 0;
    std::string detail;
};

}  // namespace platform
