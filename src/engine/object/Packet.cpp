#include "engine/object/Packet.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Vec3.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

// Texts on the wire and in files are XORed with this byte, so that they do not
// show as plain text in a capture or a savegame.
constexpr uint8_t TEXT_SCRAMBLE = 0x6B;
constexpr int MAX_VARINT_BYTES = 5;

std::array<uint32_t, 256> makeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

uint16_t floatToHalf(float value)
{
    constexpr float SMALLEST = 3.1e-5f;
    constexpr float LARGEST = 130000.0f;
    if (value == 0)
        return 0;
    const float magnitude = std::clamp(value < 0 ? -value : value, SMALLEST, LARGEST);
    const uint32_t bits = std::bit_cast<uint32_t>(value < 0 ? -magnitude : magnitude);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    return uint16_t((bits >> 31) << 15 | (exponent - 112) << 10 | (bits & 0x7FFFFF) >> 13);
}

float halfToFloat(uint16_t half)
{
    if (half == 0)
        return 0;
    const uint32_t bits = uint32_t(half >> 15) << 31 | (uint32_t((half >> 10) & 0x1F) + 112) << 23 |
                          uint32_t(half & 0x3FF) << 13;
    return std::bit_cast<float>(bits);
}

Packet::Packet(int flags, int requested)
    : flags(flags), capacity(requested < 0 ? DEFAULT_CAPACITY : requested), length(capacity),
      buffer(size_t(capacity), 0)
{
}

void Packet::reset()
{
    cursor = 0;
    bitByte = -1;
    bitMask = 0;
    bitIndex = 0;
    length = capacity;
    bFailed = false;
}

void Packet::rewindToRead()
{
    OXA_ASSERT(bWriting);
    const int written = cursor;
    reset();
    length = written;
    bWriting = false;
}

void Packet::setReceived(int n)
{
    OXA_ASSERT(n >= 0 && n <= capacity);
    reset();
    length = n;
    bWriting = false;
}

int Packet::getLength() const
{
    return bWriting ? cursor : length;
}

void Packet::copyStateTo(Packet& target) const
{
    target.bWriting = bWriting;
    target.sourceNode = sourceNode;
    target.address = address;
    target.time = time;
    target.sequence = sequence;
    target.bMoreParts = bMoreParts;
}

std::unique_ptr<Packet> Packet::extract(int n)
{
    const uint8_t* from = claim(n);
    const int size = from ? n : 0;
    auto part = std::make_unique<Packet>(flags, size);
    // An empty part has no buffer to copy into.
    if (from && size > 0)
        std::memcpy(part->buffer.data(), from, size_t(size));
    copyStateTo(*part);
    part->length = size;
    return part;
}

std::unique_ptr<Packet> Packet::concat(const Packet& other, int offset, int n) const
{
    OXA_ASSERT(offset >= 0 && n >= 0 && offset + n <= other.capacity);
    const int own = getLength();
    auto joined = std::make_unique<Packet>(flags, own + n);
    std::memcpy(joined->buffer.data(), buffer.data(), size_t(own));
    std::memcpy(joined->buffer.data() + own, other.buffer.data() + offset, size_t(n));
    copyStateTo(*joined);
    joined->cursor = own + n;
    return joined;
}

void Packet::append(Packet& target) const
{
    if (target.cursor == 0) {
        copyStateTo(target);
        target.bWriting = true;
    }
    const int n = getLength();
    uint8_t* to = target.claim(n);
    if (to && n > 0)
        std::memcpy(to, buffer.data(), size_t(n));
}

uint32_t Packet::crc32(int offset, int count) const
{
    static const std::array<uint32_t, 256> table = makeCrcTable();
    if (count < 0)
        count = getLength() - offset;
    OXA_ASSERT(offset >= 0 && count >= 0 && offset + count <= capacity);
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = offset; i < offset + count; ++i)
        crc = table[(crc ^ buffer[size_t(i)]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Packet::fail()
{
    bFailed = true;
}

uint8_t* Packet::claim(int n)
{
    if (bWriting) {
        OXA_ASSERT(n >= 0 && n <= capacity - cursor);
    } else if (bFailed || n < 0 || n > length - cursor) {
        fail();
        return nullptr;
    }
    uint8_t* at = buffer.data() + cursor;
    cursor += n;
    return at;
}

void Packet::doBytes(void* bytes, int n)
{
    uint8_t* at = claim(n);
    if (!at) {
        std::memset(bytes, 0, size_t(std::max(n, 0)));
        return;
    }
    if (bWriting)
        std::memcpy(at, bytes, size_t(n));
    else
        std::memcpy(bytes, at, size_t(n));
}

void Packet::doUInt(int32_t& value)
{
    if (bWriting) {
        OXA_ASSERT(value >= 0);
        uint32_t v = uint32_t(value);
        do {
            uint8_t byte = v & 0x7F;
            v >>= 7;
            if (v)
                byte |= 0x80;
            doBytes(&byte, 1);
        } while (v);
        return;
    }
    uint64_t v = 0;
    for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
        uint8_t byte = 0;
        doBytes(&byte, 1);
        v |= uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            if (v > 0x7FFFFFFF)
                break;
            value = int32_t(v);
            return;
        }
    }
    fail();
    value = 0;
}

void Packet::doDWORD(uint32_t& value)
{
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    doBytes(bytes, 4);
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void Packet::doFloat(float& value)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    doDWORD(bits);
    value = std::bit_cast<float>(bits);
}

void Packet::doInt(int32_t& value)
{
    if (bWriting) {
        uint32_t m = value < 0 ? uint32_t(-int64_t(value)) : uint32_t(value);
        uint8_t first = uint8_t((value < 0 ? 0x40 : 0) | (m & 0x3F));
        m >>= 6;
        if (m)
            first |= 0x80;
        doBytes(&first, 1);
        while (m) {
            uint8_t byte = m & 0x7F;
            m >>= 7;
            if (m)
                byte |= 0x80;
            doBytes(&byte, 1);
        }
        return;
    }
    uint8_t first = 0;
    doBytes(&first, 1);
    uint64_t m = first & 0x3F;
    bool bMore = first & 0x80;
    for (int i = 1; bMore && i < MAX_VARINT_BYTES; ++i) {
        uint8_t byte = 0;
        doBytes(&byte, 1);
        m |= uint64_t(byte & 0x7F) << (6 + 7 * (i - 1));
        bMore = byte & 0x80;
    }
    const bool bNegative = first & 0x40;
    if (bMore || m > (bNegative ? 0x80000000u : 0x7FFFFFFFu) || isFailed()) {
        fail();
        value = 0;
        return;
    }
    value = bNegative ? int32_t(-int64_t(m)) : int32_t(m);
}

// The first bit of every group of eight reserves one byte at the cursor; the
// next seven go into that same byte, whatever was coded in between.
uint8_t* Packet::nextBit()
{
    if (bitMask == 0 || bitMask == 0x80) {
        uint8_t* at = claim(1);
        if (!at)
            return nullptr;
        if (bWriting)
            *at = 0;
        bitByte = int(at - buffer.data());
        bitMask = 1;
        bitIndex = 0;
    } else {
        bitMask = uint8_t(bitMask << 1);
        ++bitIndex;
    }
    return buffer.data() + bitByte;
}

void Packet::doBit(uint8_t& byte, int k)
{
    uint8_t* bits = nextBit();
    if (!bits) {
        byte = uint8_t(byte & ~(1 << k));
        return;
    }
    if (bWriting) {
        *bits = uint8_t(*bits | (((byte >> k) & 1) << bitIndex));
    } else {
        const uint8_t bit = (*bits >> bitIndex) & 1;
        byte = uint8_t((byte & ~(1 << k)) | bit << k);
    }
}

void Packet::doBits(uint8_t& byte, int n)
{
    for (int k = 0; k < n; ++k)
        doBit(byte, k);
}

void Packet::doBool(bool& value)
{
    uint8_t byte = value ? 1 : 0;
    doBit(byte, 0);
    value = byte & 1;
}

void Packet::doFloat16(float& value)
{
    uint8_t bytes[2];
    if (bWriting) {
        const uint16_t half = floatToHalf(value);
        bytes[0] = uint8_t(half);
        bytes[1] = uint8_t(half >> 8);
    }
    doBytes(bytes, 2);
    if (!bWriting)
        value = halfToFloat(uint16_t(bytes[0] | bytes[1] << 8));
}

void Packet::doVector3(Vec3& value)
{
    doFloat16(value.x);
    doFloat16(value.y);
    doFloat16(value.z);
}

void Packet::doDoubleAsFloat(double& value)
{
    float single = float(value);
    doFloat(single);
    // The writer keeps exactly the value the reader will get, unless it only
    // describes the state.
    if (!bWriting || !bDescribing)
        value = double(single);
}

void Packet::doAddress(NetAddress& value)
{
    uint32_t ip = value.getIP();
    uint16_t port = value.getPort();
    uint8_t bytes[6] = {uint8_t(ip), uint8_t(ip >> 8), uint8_t(ip >> 16), uint8_t(ip >> 24), uint8_t(port),
                        uint8_t(port >> 8)};
    doBytes(bytes, 6);
    if (!bWriting) {
        value.setIP(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
        value.setPort(uint16_t(bytes[4] | bytes[5] << 8));
    }
}

void Packet::doUString(std::u16string& text, int maxLength)
{
    if (bWriting) {
        std::string bytes = wideToUtf8(text);
        int32_t n = int32_t(bytes.size());
        OXA_ASSERT(n < BUFFERSIZE);
        doUInt(n);
        for (char& c : bytes)
            c = char(uint8_t(c) ^ TEXT_SCRAMBLE);
        doBytes(bytes.data(), n);
        return;
    }
    int32_t n = 0;
    doUInt(n);
    if (n >= BUFFERSIZE) {
        fail();
        text.clear();
        return;
    }
    std::string bytes(size_t(n), '\0');
    doBytes(bytes.data(), n);
    for (char& c : bytes)
        c = char(uint8_t(c) ^ TEXT_SCRAMBLE);
    // The text ends at its first zero byte, as a terminated buffer would.
    text = utf8ToWide(std::string_view(bytes.c_str()));
    if (isFailed() || (maxLength >= 0 && text.size() > size_t(maxLength))) {
        fail();
        text.clear();
    }
}

void Packet::doHeader()
{
    doUInt(sequence);
    doBool(bMoreParts);
}

bool Packet::doPointer2(OxaBase*& object)
{
    if (bWriting) {
        int32_t id = 0;
        if (object) {
            OXA_ASSERT(object->objectUID >= 0);
            id = object->objectUID;
        }
        doUInt(id);
        return object != nullptr;
    }
    int32_t id = 0;
    doUInt(id);
    object = id != 0 && THEROLE ? THEROLE->findObject(id) : nullptr;
    if (id != 0 && !object)
        fail();
    return object != nullptr;
}

bool Packet::doResourcePointer2(OxaBase*& resource)
{
    std::u16string name;
    if (bWriting) {
        if (resource) {
            name = OXA_OBJECTS->resourceManager->getName(resource);
            OXA_ASSERT(!name.empty());
        }
        doUString(name, -1);
        return resource != nullptr;
    }
    doUString(name, -1);
    resource = name.empty() ? nullptr : OXA_OBJECTS->resourceManager->find(false, name);
    if (!name.empty() && !resource)
        fail();
    return resource != nullptr;
}

void Packet::doClassID(const RuntimeClass*& record)
{
    const RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    if (flags & FLAG_CLASS_IDS) {
        uint32_t id = bWriting ? record->id : 0;
        doDWORD(id);
        if (!bWriting)
            record = isFailed() ? nullptr : registry->findById(id);
    } else {
        OXA_ASSERT(!bWriting || record->index >= 0);
        int32_t index = bWriting ? record->index : 0;
        doUInt(index);
        if (!bWriting)
            record = isFailed() ? nullptr : registry->findByIndex(index);
    }
    if (!bWriting && !record)
        fail();
}
