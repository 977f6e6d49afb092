#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What went wrong in the last failed audio call. The numbers are fixed: the
// engine stores and logs them.
enum class AudioError : int32_t {
    Ok = 0,
    Driver = 3,         // no audio driver could be started
    Handle = 5,         // the handle names no live sample, channel or stream
    Format = 6,         // a sound layout the mixer cannot play
    Position = 7,       // a position outside the sound
    NoChannel = 18,     // no free channel slot is left
    IllegalParameter = 20,
    Device = 23,        // no output device with that number
    FileForm = 41,      // the bytes are no Ogg Vorbis file
    Unknown = -1,
};

// A readable text for any code, known or not: a stored or foreign code never
// makes anything fatal.
std::string audioErrorText(int32_t code);
inline std::string audioErrorText(AudioError error)
{
    return audioErrorText(int32_t(error));
}

}  // namespace platform
