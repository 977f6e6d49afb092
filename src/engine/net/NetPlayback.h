#pragma once

#include "engine/base/FileStream.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <memory>
#include <string>

class NetRandom;
class Packet;

// Reads a recording back: the header's values go to the replaying role, and
// each recorded message is handed out when its time, moved onto the current
// engine clock, has come; while F11 is held they come one per call. A
// recording of another game or version is refused; one that ends after a
// complete record or inside a record's bytes finishes there, one that ends
// before a record's length delivers nothing more.
class NetPlayback : public OxaBase {
public:
    explicit NetPlayback(const std::u16string& fileName);

    // Reads and checks the header and the first record's time; the targets
    // change only when the header is whole and valid.
    void playbackHeader(int32_t& hostUID, double& tickPeriod, NetRandom& generator);
    // The next recorded message when its time has come, or null.
    std::unique_ptr<Packet> nextPacket();

    bool bFinished = true;
    std::unique_ptr<FileStream> file;
    double nextTime = 0;
    double timeOffset = 0;

private:
    bool readNextTime();
    static bool isSkipKeyHeld();
    void refuse(const char16_t* reason);
};
