/*
 * Turns stored or logged audio error numbers into readable text, with a hexadecimal fallback for
 * numbers outside the enumeration.
 */
#include "platform/AudioError.h"

#include <cstdio>

namespace platform {

std::string audioErrorText(int32_t code)
{
    switch (AudioError(code)) {
    case AudioError::Ok:
        return "no error";
    case AudioError::Driver:
        return "no audio driver available";
    case AudioError::Handle:
        return "invalid handle";
    case AudioError::Format:
        return "unsupported sound format";
    case AudioError::Position:
        return "position outside the sound";
    case AudioError::NoChannel:
        return "no free channel";
    case AudioError::IllegalParameter:
        return "illegal parameter";
    case AudioError::Device:
        return "no such output device";
    case AudioError::FileForm:
        return "not an Ogg Vorbis file";
    case AudioError::Unknown:
        return "unknown problem";
    }
    // Unlisted codes leave the switch and arrive here. The longest text needs 30 bytes: 21 of
    // wording, 8 digits and the terminator. A code of -2 prints as fffffffe.
    char text[40];
    std::snprintf(text, sizeof text, "Unknown audio error: %08x", unsigned(code));
    return text;
}

}  // namespace platform
