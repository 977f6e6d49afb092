/*
 * Gathers the header, and then each message, into a byte vector and hands it to the file in a
 * single write. Records are simply appended, so the header has to be written before the first of
 * them. Both writers share the file pointer, and a null one turns them into no-ops.
 */
#include "engine/net/NetRecorder.h"

#include "engine/base/ByteOrder.h"
#include "engine/base/FixedString.h"
#include "engine/base/GameServices.h"
#include "engine/object/NetRandom.h"
#include "engine/object/Packet.h"

#include <bit>
#include <vector>

namespace {

// The low 32 bits go first: 1.0, whose bits are 0x3FF0000000000000, is appended as 0 and then
// 0x3FF00000.
void appendDouble(std::vector<uint8_t>& out, double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    appendU32(out, uint32_t(bits));
    appendU32(out, uint32_t(bits >> 32));
}

// All N bytes go out however short the text is, so later fields keep their offsets: the host id
// starts at 32 + 16 = 48.
template <size_t N>
void appendFixed(std::vector<uint8_t>& out, const FixedString<N>& text)
{
    out.insert(out.end(), text.data(), text.data() + N);
}

}  // namespace

NetRecorder::NetRecorder(const std::u16string& fileName) : fileName(fileName)
{
    file = std::make_unique<FileStream>(fileName, FileStream::MODE_WRITE);
    if (!file->isOpen())
        file.reset();
}

void NetRecorder::writeHeader(int32_t hostUID, const NetRandom& generator, double tickPeriod)
{
    if (!file)
        return;
    std::vector<uint8_t> header;
    header.reserve(HEADER_SIZE);
    appendFixed(header, FixedString32(GAME_NAME));
    appendFixed(header, FixedString16(GAME_VERSION));
    appendU32(header, uint32_t(hostUID));
    appendDouble(header, tickPeriod);
    appendU32(header, NetRandom::STORED_SIZE);
    uint8_t stored[NetRandom::STORED_SIZE];
    generator.store(stored);
    header.insert(header.end(), stored, stored + NetRandom::STORED_SIZE);
    file->write(header.data(), header.size());
}

void NetRecorder::recordPacket(const Packet& packet)
{
    if (!file)
        return;
    const int length = packet.getLength();
    std::vector<uint8_t> record;
    // The time takes 8 bytes and the length 4, so a 100-byte message makes a 112-byte record.
    record.reserve(12 + size_t(length));
    appendDouble(record, packet.time);
    appendU32(record, uint32_t(length));
    record.insert(record.end(), packet.data(), packet.data() + length);
    file->write(record.data(), record.size());
}
