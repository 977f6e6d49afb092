#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/FileTestFolder.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/OxaAudio.h"
#include "platform/AudioOutput.h"
#include "support/FakeClock.h"
#include "support/OggEncoder.h"
#include "support/TestFiles.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

// An output that opens without a sound card and never pulls frames: the
// tests render the mixer themselves. Device numbers in `failing` refuse to
// open (-1 is the default device).
class OfflineOutput : public platform::AudioOutput {
public:
    OfflineOutput(std::vector<std::string> devices, std::set<int> failing)
        : devices(std::move(devices)), failing(std::move(failing))
    {
    }

    uint32_t version() const override { return 0x021a0500; }
    std::string driverName() const override { return "offline"; }
    std::vector<std::string> deviceNames() const override { return devices; }
    platform::AudioError open(platform::Mixer&, int index) override
    {
        attempts.push_back(index);
        if (failing.contains(index))
            return platform::AudioError::Device;
        bOpen = true;
        return platform::AudioError::Ok;
    }
    void close() override { bOpen = false; }
    bool isOpen() const override { return bOpen; }
    int bufferFrames() const override { return bOpen ? 512 : 0; }
    const std::string& failureDetail() const override { return detail; }

    std::vector<int> attempts;

private:
    std::vector<std::string> devices;
    std::set<int> failing;
    bool bOpen = false;
    std::string detail;
};

// An engine with its audio device on an offline output, and sound files
// written to the test's folder and read from the disk.
class AudioTest : public FileTestFolder {
protected:
    static constexpr int kRate = 22050;

    void SetUp() override
    {
        FileTestFolder::SetUp();
        files.bDiskOverride = true;
    }

    OxaAudio& startAudio(bool bNoAudio = false, std::set<int> failing = {})
    {
        settings.setBool(bNoAudio, u"OxaAudio", u"bNoAudio");
        auto offline = std::make_unique<OfflineOutput>(std::vector<std::string>{"Speakers", "Headset"},
                                                       std::move(failing));
        output = offline.get();
        // The engine's own audio device goes first; the log of the test's
        // devices starts where the first of them began.
        if (!bStarted) {
            engine->audio.reset();
            logStart = readFileBytes(testUserFolder() + "Kestrov.log").size();
            bStarted = true;
        }
        engine->audio = std::make_unique<OxaAudio>(settings, files, std::move(offline));
        return *engine->audio;
    }

    platform::Mixer& mixer() { return engine->audio->getMixer(); }

    void render(int frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        mixer().render(out.data(), frames);
    }

    // The audio device first, then every engine object, as the engine does.
    void stepMode(int oldMode, int newMode)
    {
        engine->audio->onOXAmodeChange(oldMode, newMode);
        broadcastOXAmodeChange(oldMode, newMode);
    }

    // A mono sine of the given length, written as an Ogg Vorbis file.
    std::u16string oggFile(const std::string& name, double seconds)
    {
        std::vector<float> frames(size_t(seconds * kRate));
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = float(0.5 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / kRate));
        const std::vector<uint8_t> bytes = encodeOgg(frames, 1, kRate);
        writeBytes(path(name), std::string(bytes.begin(), bytes.end()));
        return widePath(name);
    }

    std::string log() const { return readFileBytes(testUserFolder() + "Kestrov.log").substr(logStart); }

    FakeClock clock;
    FileManager files;
    MemoryIniFile settings{MemoryBuffer()};
    // Last, so that the engine and its audio device go before the settings
    // and files they use.
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    OfflineOutput* output = nullptr;
    size_t logStart = 0;
    bool bStarted = false;
};
