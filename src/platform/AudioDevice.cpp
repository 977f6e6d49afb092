/*
 * Runs the SDL side of the sound output: the constructor starts the audio subsystem, open() starts
 * a device, and from then on SDL's thread calls feed(), which has the mixer fill each buffer.
 * Queries and open() check bStarted first, so without a driver they give empty results or an
 * error.
 */
#include "platform/AudioDevice.h"

#include "platform/Mixer.h"
#include "platform/SdlSubsystem.h"

#include <SDL.h>

namespace platform {

AudioDevice::AudioDevice()
{
    bStarted = startSdlSubsystems(SDL_INIT_AUDIO);
    if (!bStarted)
        detail = SDL_GetError();
}

AudioDevice::~AudioDevice()
{
    close();
    if (bStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t AudioDevice::version() const
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    // Version 2.28.5 packs to 0x021c0500.
    return uint32_t(linked.major) << 24 | uint32_t(linked.minor) << 16 | uint32_t(linked.patch) << 8;
}

std::string AudioDevice::driverName() const
{
    const char* name = bStarted ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

std::vector<std::string> AudioDevice::deviceNames() const
{
    std::vector<std::string> names;
    const int count = bStarted ? SDL_GetNumAudioDevices(0) : 0;
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names.emplace_back(name ? name : "");
    }
    return names;
}

AudioError AudioDevice::open(Mixer& mixer, int index)
{
    // Closing first means a failed open leaves the output closed, not playing on the earlier
    // device.
    close();
    if (!bStarted)
        return AudioError::Driver;
    const char* name = nullptr;
    if (index != -1) {
        // SDL may answer -1 when it cannot list its devices; every index is then refused here.
        if (index < 0 || index >= SDL_GetNumAudioDevices(0)) {
            detail = "no output device " + std::to_string(index);
            return AudioError::Device;
        }
        name = SDL_GetAudioDeviceName(index, 0);
    }
    SDL_AudioSpec wanted{};
    wanted.freq = mixer.outputRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    // About 23 ms at every output rate.
    wanted.samples = Uint16(mixer.outputRate() >= 44100 ? 1024 : mixer.outputRate() >= 22050 ? 512 : 256);
    wanted.callback = feed;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts whatever the hardware wants.
    device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (device == 0) {
        detail = SDL_GetError();
        return AudioError::Device;
    }
    buffer = obtained.samples;
    // SDL opens devices paused, so feed() is first called after this.
    SDL_PauseAudioDevice(device, 0);
    return AudioError::Ok;
}

void AudioDevice::close()
{
    if (device == 0)
        return;
    // SDL lets a running callback finish before this returns; afterwards the mixer is no longer
    // used.
    SDL_CloseAudioDevice(device);
    device = 0;
    buffer = 0;
}

void AudioDevice::feed(void* mixer, uint8_t* stream, int bytes)
{
    // A stereo float frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace platform
