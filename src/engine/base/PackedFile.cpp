/*
 * Turns a block of data into a file image and back, and moves images to and from disk. pack
 * compresses, then puts a header with a keyed digest in front; load reads a file and hands it to
 * unpack, which checks the digest and size before inflating. One member holds the image after pack
 * but the plain data after unpack or load, so save belongs after pack. pack, unpack and load clear
 * it first, so it is empty after a failure.
 */
#include "engine/base/PackedFile.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/ByteOrder.h"
#include "engine/base/FixedString.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/Md5.h"

#include <zlib.h>

namespace {

constexpr uint32_t INTEGRITY_START = 0x2C9E5F17;
constexpr uint32_t INTEGRITY_MULTIPLIER = 37;

// Multiply and add over the UTF-16 units up to the first zero unit.
uint32_t hashUnits(uint32_t value, std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (unit == 0)
            break;
        // Wraps modulo 2^32, and the order of the units matters.
        value = value * INTEGRITY_MULTIPLIER + unit;
    }
    return value;
}

void refuse(const std::u16string& path, std::u16string_view why)
{
    oxaLog(u"PackedFile::load", u"Refusing %s: %s", path, why);
}

}  // namespace

uint32_t packedFileIntegrity(std::u16string_view fileName, std::u16string_view keyText)
{
    return hashUnits(INTEGRITY_START, std::u16string(fileName) + std::u16string(keyText));
}

bool PackedFile::pack(const void* bytes, uint32_t size, uint32_t integrity)
{
    data.clear();
    if (size == 0)
        return false;
    std::vector<uint8_t> payload;
    appendU32(payload, size);
    // compressBound gives the worst case; compress2 then sets the variable to the real length, and
    // the payload is cut to it.
    uLongf compressedSize = compressBound(size);
    payload.resize(4 + compressedSize);
    if (compress2(payload.data() + 4, &compressedSize, static_cast<const Bytef*>(bytes), size,
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    payload.resize(4 + compressedSize);

    const FixedString32 name(GAME_NAME);
    const FixedString16 version(GAME_VERSION);
    data.assign(name.data(), name.data() + FixedString32::SIZE);
    data.insert(data.end(), version.data(), version.data() + FixedString16::SIZE);
    // Name and version fill 32 + 16 = 48 bytes, which is the digest's offset; this adds the 16
    // bytes the digest is written into.
    data.resize(PACKED_FILE_HEADER_BYTESIZE);
    // The digest covers the size word and the compressed stream, not the name and version before
    // it.
    md5DigestKeyed(data.data() + PACKED_FILE_DIGEST_OFFSET, integrity, payload.data(), payload.size());
    data.insert(data.end(), payload.begin(), payload.end());
    return true;
}

bool PackedFile::unpack(const uint8_t* bytes, size_t length, uint32_t integrity, uint32_t expectedSize)
{
    data.clear();
    if (length <= PACKED_FILE_HEADER_BYTESIZE)
        return false;
    const uint8_t* payload = bytes + PACKED_FILE_HEADER_BYTESIZE;
    const size_t payloadLength = length - PACKED_FILE_HEADER_BYTESIZE;
    uint8_t digest[16];
    md5DigestKeyed(digest, integrity, payload, payloadLength);
    // The length test must come before readU32, which needs four payload bytes.
    if (!md5Equal(digest, bytes + PACKED_FILE_DIGEST_OFFSET) || payloadLength < 4)
        return false;
    if (readU32(payload) != expectedSize)
        return false;
    std::vector<uint8_t> inflated(expectedSize);
    // Holds the room available on entry and the bytes produced on return, so a stream that ends
    // early is caught by the comparison.
    uLongf inflatedSize = expectedSize;
    if (uncompress(inflated.data(), &inflatedSize, payload + 4, payloadLength - 4) != Z_OK
        || inflatedSize != expectedSize)
        return false;
    data = std::move(inflated);
    return true;
}

bool PackedFile::save(const std::u16string& path, std::u16string* reason) const
{
    if (data.empty()) {
        if (reason)
            *reason = u"Nothing packed for " + path;
        return false;
    }
    return writeFileAtomically(
        path, [this](FileStream& out) { return out.write(data.data(), data.size()); }, reason);
}

bool PackedFile::load(const std::u16string& path, uint32_t integrity, uint32_t expectedSize)
{
    data.clear();
    FileStream in(path, FileStream::MODE_READ);
    // A missing file is reported only by the return value; the refusals below also write a log
    // line.
    if (!in.isOpen())
        return false;
    // No file that holds this much data can be longer than its stored
    // stream's bound; the length is checked before anything is read.
    const uint64_t longest = uint64_t(PACKED_FILE_HEADER_BYTESIZE) + 4 + compressBound(expectedSize);
    if (in.getSize() > longest) {
        refuse(path, formatString(u"%d bytes, too long for %d bytes of data.", in.getSize(), expectedSize));
        return false;
    }
    std::vector<uint8_t> bytes(in.getSize());
    if (in.read(bytes.data(), int(bytes.size())) != int(bytes.size())) {
        refuse(path, u"it could not be read.");
        return false;
    }
    if (!unpack(bytes.data(), bytes.size(), integrity, expectedSize)) {
        refuse(path, u"it is damaged or belongs to another file.");
        return false;
    }
    return true;
}
