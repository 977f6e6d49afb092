/*
 * Starts the sound output, logs how that went, and then serves music, volume and sound file
 * requests. Start-up reads the settings, builds the mixer at the configured frequency and tries
 * the devices in turn; if none opens, the engine runs on muted. The muted flag is what later
 * callers see through audibleAudio, while the mixer exists either way.
 */
#include "engine/media/OxaAudio.h"

#include "engine/base/FileManager.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/SoundStream.h"
#include "platform/AudioDevice.h"

#include <algorithm>

OXA_REGISTER_CLASS_NO_FACTORY(OxaAudio, OxaAudio);

namespace {

constexpr const char16_t* kSection = u"OxaAudio";
constexpr const char16_t* kStartUp = u"OxaAudio::OxaAudio";
// The silent device of the numbering: it plays nothing and always starts.
constexpr int kSilentDevice = 0;
constexpr int kDefaultDevice = -1;

// The codes have gaps, so the table is searched by code and not indexed.
struct ErrorName {
    int32_t code;
    const char16_t* name;
};

// The numbers are those of platform::AudioError and of older logs.
constexpr ErrorName kErrorNames[] = {
    {0, u"BASS_OK"},
    {1, u"BASS_ERROR_MEM"},
    {2, u"BASS_ERROR_FILEOPEN"},
    {3, u"BASS_ERROR_DRIVER"},
    {4, u"BASS_ERROR_BUFLOST"},
    {5, u"BASS_ERROR_HANDLE"},
    {6, u"BASS_ERROR_FORMAT"},
    {7, u"BASS_ERROR_POSITION"},
    {8, u"BASS_ERROR_INIT"},
    {9, u"BASS_ERROR_START"},
    {14, u"BASS_ERROR_ALREADY"},
    {18, u"BASS_ERROR_NOCHAN"},
    {19, u"BASS_ERROR_ILLTYPE"},
    {20, u"BASS_ERROR_ILLPARAM"},
    {21, u"BASS_ERROR_NO3D"},
    {22, u"BASS_ERROR_NOEAX"},
    {23, u"BASS_ERROR_DEVICE"},
    {24, u"BASS_ERROR_NOPLAY"},
    {25, u"BASS_ERROR_FREQ"},
    {27, u"BASS_ERROR_NOTFILE"},
    {29, u"BASS_ERROR_NOHW"},
    {31, u"BASS_ERROR_EMPTY"},
    {32, u"BASS_ERROR_NONET"},
    {33, u"BASS_ERROR_CREATE"},
    {34, u"BASS_ERROR_NOFX"},
    {37, u"BASS_ERROR_NOTAVAIL"},
    {38, u"BASS_ERROR_DECODE"},
    {39, u"BASS_ERROR_DX"},
    {40, u"BASS_ERROR_TIMEOUT"},
    {41, u"BASS_ERROR_FILEFORM"},
    {42, u"BASS_ERROR_SPEAKER"},
    {43, u"BASS_ERROR_VERSION"},
    {44, u"BASS_ERROR_CODEC"},
    {45, u"BASS_ERROR_ENDED"},
    {46, u"BASS_ERROR_BUSY"},
    {-1, u"BASS_ERROR_UNKNOWN"},
};

// A line of the capability dump, which stands without the function prefix.
template <class... Args>
void logBare(std::u16string_view format, const Args&... args)
{
    // Without the media object or its logger the line is dropped.
    if (OXA_MEDIA && OXA_MEDIA->logger)
        OXA_MEDIA->logger->log(format, args...);
}

}  // namespace

OxaAudio::OxaAudio(MemoryIniFile& settings, FileManager& files, std::unique_ptr<platform::AudioOutput> output)
    : settings(settings), files(files), output(std::move(output))
{
    oxaLog(kStartUp, u"Starting...");
    readSettings();
    // The mixer needs the frequency just read, and must exist before openOutput hands it to the
    // device.
    mixer = std::make_unique<platform::Mixer>(frequency);
    // The parameter of the same name was moved from, so the member has to be named through this.
    oxaLog(kStartUp, u"Using SDL version %08x", this->output->version());
    const int deviceCount = logDevices();
    if (bMuted)
        oxaLog(kStartUp, u"Sound has been muted.");
    else
        openOutput(deviceCount);
    // Tested again because openOutput sets the flag when every device has failed. Only the log
    // line is written here; no device is opened.
    if (bMuted)
        oxaLog(kStartUp, u"Attempting to initialize device %d (mute)...", kSilentDevice);
    dumpInfo();
    oxaLog(kStartUp, u"Started.");
}

OxaAudio::~OxaAudio()
{
    // The output was opened with a reference to the mixer, so it is closed while the mixer still
    // exists.
    output->close();
}

void OxaAudio::saveConfiguration()
{
    settings.setInt(frequency, kSection, u"frequency");
}

std::unique_ptr<platform::AudioOutput> OxaAudio::defaultOutput()
{
    return std::make_unique<platform::AudioDevice>();
}

void OxaAudio::readSettings()
{
    bMuted = settings.readBool(kSection, u"bNoAudio", false);
    frequency = settings.readInt(kSection, u"frequency", frequency);
    // Kept in the file for older versions; nothing reads it.
    settings.readInt(kSection, u"channels", 32);
}

// Device 0 is the silent one; the outputs of the driver follow from 1 on.
int OxaAudio::logDevices()
{
    oxaLog(kStartUp, u"Available audio devices: ");
    oxaLog(kStartUp, u"%d.  (default device)", kDefaultDevice);
    const std::u16string line = u"%d.  %s (driver=%s) flags=%s %s %s";
    oxaLog(kStartUp, line, kSilentDevice, u"No sound", u"none", u"ENABLED", u"", u"");
    const std::string driver = output->driverName();
    const std::u16string driverText = driver.empty() ? u"none" : utf8ToWide(driver);
    const std::vector<std::string> names = output->deviceNames();
    for (size_t i = 0; i < names.size(); ++i)
        oxaLog(kStartUp, line, int(i) + 1, utf8ToWide(names[i]), driverText, u"ENABLED", u"", u"");
    // The count includes the silent device, which makes it the end of the numbering: two driver
    // outputs are numbered 1 and 2, and 3 is returned.
    return int(names.size()) + 1;
}

void OxaAudio::openOutput(int deviceCount)
{
    oxaLog(kStartUp, u"Creating audio: %d Hz.", frequency);
    // The default device is tried first, then the driver's outputs in order, and the first that
    // opens is kept. With a count of 3 the loop visits -1, 1 and 2.
    for (int device = kDefaultDevice; device < deviceCount; ++device) {
        if (device == kSilentDevice)
            continue;
        oxaLog(kStartUp, u"Attempting to initialize device %d...", device);
        // The driver counts its outputs from 0, so device 1 is opened as 0; -1 is passed on for
        // the default.
        const platform::AudioError result = output->open(*mixer, device == kDefaultDevice ? -1 : device - 1);
        if (result == platform::AudioError::Ok) {
            oxaLog(kStartUp, u"...success!");
            return;
        }
        oxaLog(kStartUp, u"... failed with '%s'", getBASSErrorString(int32_t(result)));
    }
    // Reached only when no device opened. Being muted is not an error for the caller.
    bMuted = true;
}

void OxaAudio::dumpInfo()
{
    const int rate = mixer->outputRate();
    const int buffer = output->bufferFrames();
    logBare(u"\tinfo.driver: %s", output->isOpen() ? utf8ToWide(output->driverName()) : u"none");
    logBare(u"\t%s: %u", u"info.freq", unsigned(rate));
    logBare(u"\t%s: %u", u"info.buffer", unsigned(buffer));
    // Frames become whole milliseconds, rounded down: 1024 frames at 44100 Hz give 23. Multiplying
    // before dividing keeps the integer result from collapsing to 0.
    logBare(u"\t%s: %u", u"info.latency", unsigned(buffer * 1000 / rate));
    logBare(u"\t%s: %u", u"info.speakers", 2u);
}

void OxaAudio::onOXAmodeChange(int oldMode, int newMode)
{
    // Only the steps between modes 3 and 2 matter: leaving 3 pauses the sounds and returning to it
    // resumes them. Other changes leave the mixer as it is.
    if (oldMode == 3 && newMode == 2)
        mixer->pauseAll();
    else if (oldMode == 2 && newMode == 3)
        mixer->resumeAll();
}

void OxaAudio::setMusic(SoundStream* stream)
{
    // Asking for the music already set does not restart it.
    if (stream == currentMusic)
        return;
    if (currentMusic) {
        if (!currentMusic->pStream)
            currentMusic->recreateSoundStream();
        // Muted, there is no stream to stop.
        if (currentMusic->pStream)
            mixer->stop(currentMusic->pStream);
    }
    // A null stream stops the old music and leaves none set.
    currentMusic = stream;
    if (stream)
        stream->play(0);
}

void OxaAudio::setGlobalVolume(platform::VolumeGroup group, int level)
{
    // Levels run from 0 to 10000 and are clamped first: 2500 becomes 0.25, 12000 becomes 1.0 and
    // -5 becomes 0.
    mixer->setGroupVolume(group, float(std::clamp(level, 0, 10000)) / 10000.0f);
}

bool OxaAudio::readFile(const std::u16string& name, bool bDiskOverride, MemoryBuffer& out)
{
    // The override is a setting of the shared file manager, so it is changed for this one read and
    // put back whether or not the read succeeded.
    const bool bPrevious = files.bDiskOverride;
    files.bDiskOverride = bDiskOverride;
    const bool bRead = files.readAll(name, out);
    files.bDiskOverride = bPrevious;
    return bRead;
}

float OxaAudio::getCPU()
{
    return mixer->cpuLoad();
}

std::u16string OxaAudio::getBASSErrorString(int32_t code)
{
    for (const ErrorName& entry : kErrorNames) {
        if (entry.code == code)
            return entry.name;
    }
    // A code not in the table is shown in hexadecimal, so 12 ends in 0000000c.
    return formatString(u"Unknown audio error: %08x", uint32_t(code));
}

OxaAudio* engineAudio()
{
    return OXA_MEDIA ? OXA_MEDIA->audio.get() : nullptr;
}

// Null covers both a missing audio object and a muted one, so callers that only want to make sound
// need a single test.
OxaAudio* audibleAudio()
{
    OxaAudio* audio = engineAudio();
    return audio && !audio->bMuted ? audio : nullptr;
}
