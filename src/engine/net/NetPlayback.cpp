/*
 * Plays a recording back from a file, handing out each stored packet once the network clock
 * reaches its time. The header has to be read first: it leaves the file at the first record's
 * length and ties recorded time to the clock through timeOffset. Each delivery reads a length, the
 * bytes and then the following record's time, so nextTime belongs to the record whose length comes
 * next in the file.
 */
#include "engine/net/NetPlayback.h"

#include "engine/base/ByteOrder.h"
#include "engine/base/FixedString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/media/OxaInput.h"
#include "engine/net/EngineNet.h"
#include "engine/object/NetRandom.h"
#include "engine/object/Packet.h"

#include <bit>
#include <cmath>

namespace {

bool readExactly(FileStream& file, void* bytes, int n)
{
    return file.read(bytes, n) == n;
}

bool readWord(FileStream& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (!readExactly(file, bytes, 4))
        return false;
    value = ::readU32(bytes);
    return true;
}

bool readDouble(FileStream& file, double& value)
{
    // The low word comes first in the file.
    uint32_t low = 0;
    uint32_t high = 0;
    if (!readWord(file, low) || !readWord(file, high))
        return false;
    value = std::bit_cast<double>(uint64_t(high) << 32 | low);
    return true;
}

}  // namespace

NetPlayback::NetPlayback(const std::u16string& fileName)
{
    file = std::make_unique<FileStream>(fileName, FileStream::MODE_READ);
    if (!file->isOpen())
        file.reset();
}

void NetPlayback::refuse(const char16_t* reason)
{
    oxaLog(u"NetPlayback::playbackHeader", u"Refused the recording: %s.", reason);
    file.reset();
}

// The caller's three values change only once the header has passed its checks, so a refused
// recording leaves them as they were.
void NetPlayback::playbackHeader(int32_t& hostUID, double& tickPeriod, NetRandom& generator)
{
    if (!file)
        return;
    FixedString32 name;
    FixedString16 recordedVersion;
    uint32_t recordedUID = 0;
    double recordedPeriod = 0;
    uint32_t generatorSize = 0;
    uint8_t stored[NetRandom::STORED_SIZE];
    if (!readExactly(*file, name.data(), int(name.SIZE)) ||
        !readExactly(*file, recordedVersion.data(), int(recordedVersion.SIZE)) || !readWord(*file, recordedUID) ||
        !readDouble(*file, recordedPeriod) || !readWord(*file, generatorSize))
        return refuse(u"the header is cut short");
    if (name.retrieve() != GAME_NAME || recordedVersion.retrieve() != GAME_VERSION)
        return refuse(u"it belongs to another game or version");
    // The role's tick schedule steps by this period: it must move forward.
    if (!std::isfinite(recordedPeriod) || recordedPeriod <= 0)
        return refuse(u"its tick period is invalid");
    if (generatorSize != NetRandom::STORED_SIZE || !readExactly(*file, stored, NetRandom::STORED_SIZE))
        return refuse(u"its generator state is invalid");
    hostUID = int32_t(recordedUID);
    tickPeriod = recordedPeriod;
    generator.restore(stored);
    double firstTime = 0;
    if (!readDouble(*file, firstTime))
        return;
    bFinished = false;
    // The first record falls due at once: recorded at 40 and started at clock 100, it gives an
    // offset of 60 and a nextTime of 100, and a record of 42 then waits until 102.
    timeOffset = OXA_NET->getTime() - firstTime;
    nextTime = firstTime + timeOffset;
}

bool NetPlayback::readNextTime()
{
    double recordedTime = 0;
    if (!readDouble(*file, recordedTime))
        return false;
    nextTime = recordedTime + timeOffset;
    return true;
}

bool NetPlayback::isSkipKeyHeld()
{
    const OxaInput* input = OXA_NET->input.get();
    return input && input->isKeyDown(OxaInput::KEY_F11);
}

// A record whose length never came delivers nothing and ends nothing: the
// file may still be growing. A record cut short after its length ends the
// playback: nothing after it can be trusted to start where a record starts.
std::unique_ptr<Packet> NetPlayback::nextPacket()
{
    const double now = OXA_NET->getTime();
    if (!file || bFinished || nextTime > now)
        return nullptr;
    uint32_t length = 0;
    if (!readWord(*file, length))
        return nullptr;
    // No record can be longer than its file; testing this before the allocation keeps a corrupt
    // length from asking for a huge buffer.
    if (length > file->getSize()) {
        bFinished = true;
        return nullptr;
    }
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK, int(length));
    if (!readExactly(*file, packet->data(), int(length))) {
        bFinished = true;
        return nullptr;
    }
    packet->setReceived(int(length));
    // Turns the due time back into the recorded one, which has to happen before readNextTime
    // overwrites nextTime.
    packet->time = nextTime - timeOffset;
    if (!readNextTime()) {
        bFinished = true;
    } else if (isSkipKeyHeld()) {
        // The next record is due at once, and every later one moves forward
        // with it.
        timeOffset -= nextTime - now;
        // With an offset of 60, a clock of 103 and a next record of 50, nextTime drops from 110 to
        // 103 and the offset to 53, so that packet still gets 103 - 53 = 50 as its time.
        nextTime = now;
    }
    return packet;
}
