#pragma once

#include "platform/AudioError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Mixer;

// Where the mixed sound goes. The engine talks to its output through this, so
// that tests can put an output in its place that opens without a sound card
// and lets them render the mixer themselves.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The version of the sound layer under the output, packed as 0xMMmmpp00.
    virtual uint32_t version() const = 0;
    // The name of the audio driver in use; empty when none started.
    virtual std::string driverName() const = 0;
    // The output devices the driver offers, in its order.
    virtual std::vector<std::string> deviceNames() const = 0;

    // Opens output `index` of deviceNames(), or the system's default for -1,
    // at the mixer's output rate, and starts it. The mixer must outlive the
    // open output.
    virtual AudioError open(Mixer& mixer, int index) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The frames the output asks for at a time; 0 while closed.
    virtual int bufferFrames() const = 0;
    // The system's own words on the last failure.
    virtual const std::string& failureDetail() const = 0;
};

}  // namespace platform
