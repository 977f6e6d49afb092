#pragma once

#include "engine/object/RuntimeClass.h"
#include "platform/AudioOutput.h"
#include "platform/Mixer.h"

#include <cstdint>
#include <memory>
#include <string>

class FileManager;
class MemoryBuffer;
class MemoryIniFile;
class SoundStream;

// The sound output of the engine: the mixer, and the device that plays it.
// Start-up tries the system's default output and then every other one; when
// none opens, or the user switched sound off, the engine runs muted: sounds
// and music then load nothing and make no sound.
//
// Its settings live in the section "OxaAudio" of the user settings, which the
// engine saves; the files of sounds and streams are read through the file
// manager it is given.
class OxaAudio : public RuntimeObject {
public:
    OxaAudio(MemoryIniFile& settings, FileManager& files,
             std::unique_ptr<platform::AudioOutput> output = defaultOutput());
    // Closes the output. Every sound and stream must be gone by then.
    ~OxaAudio() override;
    OxaAudio(const OxaAudio&) = delete;
    OxaAudio& operator=(const OxaAudio&) = delete;

    OXA_DECLARE_CLASS()

    // Pauses all sound when the engine drops from running (3) to paused (2)
    // and resumes it on the way back; other steps leave the output alone.
    virtual void onOXAmodeChange(int oldMode, int newMode);

    // Writes the output rate into the settings for the next start; the
    // engine calls it before it saves them.
    void saveConfiguration();

    // Makes the stream the current music: a music that is current already
    // plays on untouched; the previous one stops at once; null only stops.
    void setMusic(SoundStream* stream);

    // The global volume of all samples or of all streams, 0 to 10000.
    void setGlobalVolume(platform::VolumeGroup group, int level);

    // The share of real time spent mixing, in percent, for the debug overlay.
    float getCPU();

    // The name of an error code of the audio layer, as the log shows it. A
    // code outside the table still gets a readable text.
    static std::u16string getBASSErrorString(int32_t code);

    // Logs what the output offers; once, at the end of start-up.
    void dumpInfo();

    // Reads the whole sound file, from the disk when bDiskOverride is set,
    // else by the file manager's rules; the file manager's own flag is put
    // back afterwards. False when the file could not be read in full.
    bool readFile(const std::u16string& name, bool bDiskOverride, MemoryBuffer& out);

    platform::Mixer& getMixer() { return *mixer; }
    FileManager& getFiles() { return files; }

    // The output rate in Hz; a change takes effect at the next start.
    int32_t frequency = 22050;
    // Sound is off, by the setting bNoAudio or because no output opened. It
    // does not change after start-up.
    bool bMuted = false;
    // Not owned: streams belong to the game's resources.
    SoundStream* currentMusic = nullptr;

private:
    static std::unique_ptr<platform::AudioOutput> defaultOutput();

    void readSettings();
    int logDevices();
    void openOutput(int deviceCount);

    MemoryIniFile& settings;
    FileManager& files;
    std::unique_ptr<platform::Mixer> mixer;
    // Declared after the mixer: the output pulls from it until it closes.
    std::unique_ptr<platform::AudioOutput> output;
};

// The engine's audio device; null while the engine has none.
OxaAudio* engineAudio();
// The engine's audio device while sound is on; null while it is muted or
// while the engine has none.
OxaAudio* audibleAudio();
