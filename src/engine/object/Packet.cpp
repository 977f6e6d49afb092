#include "engine/object/Packet.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Vec3.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <zlib.h>

namespace {

// The bytes a variable-length integer of this value takes, seven bits a byte.
int varintSize(uint32_t v)
{
    return v < 1u << 7 ? 1 : v < 1u << 14 ? 2 : v < 1u << 21 ? 3 : v < 1u << 28 ? 4 : 5;
}

// Writes v seven bits a byte, low bits first, the top bit marking that more
// follow; returns the end.
uint8_t* writeVarint(uint8_t* at, uint32_t v)
{
    while (v >= 0x80) {
        *at++ = uint8_t(v | 0x80);
        v >>= 7;
    }
    *at++ = uint8_t(v);
    return at;
}

uint32_t readLittleEndian32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

void writeLittleEndian32(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

// What a tap makes of a value about to be written; the value itself when
// there is no tap.
template <class T>
T tapped(Packet::ValueTap* tap, Packet::ValueTap::Kind kind, T value)
{
    if (!tap)
        return value;
    uint32_t bits = std::bit_cast<uint32_t>(value);
    tap->value(kind, bits);
    return std::bit_cast<T>(bits);
}

}  // namespace

Packet::Packet(int flags, int requested)
    : flags(flags), capacity(requested < 0 ? DEFAULT_CAPACITY : requested), inlineWriteEnd(capacity),
      length(capacity), buffer(size_t(capacity), 0)
{
}

void Packet::setValueTap(ValueTap* tap)
{
    valueTap = tap;
    inlineWriteEnd = tap ? 0 : capacity;
}

void Packet::reset()
{
    cursor = 0;
    bitByte = -1;
    bitIndex = NO_OPEN_BIT;
    length = capacity;
    bFailed = false;
    bBroken = false;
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
    return int(bWriting ? cursor : length);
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
        std::memcpy(part->data(), from, size_t(size));
    copyStateTo(*part);
    part->length = size;
    return part;
}

std::unique_ptr<Packet> Packet::concat(const Packet& other, int offset, int n) const
{
    OXA_ASSERT(offset >= 0 && n >= 0 && offset + n <= other.capacity);
    const int own = getLength();
    auto joined = std::make_unique<Packet>(flags, own + n);
    // An empty packet may have no buffer at all, which memcpy may not be
    // handed even for no bytes.
    if (own > 0)
        std::memcpy(joined->data(), data(), size_t(own));
    if (n > 0)
        std::memcpy(joined->data() + own, other.data() + offset, size_t(n));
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
        std::memcpy(to, data(), size_t(n));
}

uint32_t Packet::crc32(int offset, int count) const
{
    if (count < 0)
        count = getLength() - offset;
    OXA_ASSERT(offset >= 0 && count >= 0 && offset + count <= capacity);
    return uint32_t(::crc32(0, data() + offset, uInt(count)));
}

void Packet::fail()
{
    bFailed = true;
}

void Packet::failBroken()
{
    bBroken = bBroken || !bFailed;
    fail();
}

uint8_t* Packet::claim(int n)
{
    if (bWriting) {
        OXA_ASSERT(n >= 0);
        if (n > capacity - cursor)
            return claimPastTheEnd(n);
    } else if (bFailed || n < 0 || n > length - cursor) {
        failBroken();
        return nullptr;
    }
    uint8_t* at = data() + cursor;
    cursor += n;
    return at;
}

uint8_t* Packet::claimPastTheEnd(int n)
{
    // Smaller, a text would not fit in the packet at all.
    OXA_ASSERT(bFailsWhenFull && capacity >= BUFFERSIZE);
    fail();
    cursor = 0;
    bitByte = -1;
    bitIndex = NO_OPEN_BIT;
    if (n > capacity)
        return nullptr;
    cursor = n;
    return data();
}

void Packet::doBytes(void* bytes, int n)
{
    uint8_t* at = claim(n);
    if (!at) {
        if (!bWriting)
            std::memset(bytes, 0, size_t(std::max(n, 0)));
        return;
    }
    if (bWriting)
        std::memcpy(at, bytes, size_t(n));
    else
        std::memcpy(bytes, at, size_t(n));
}

// The whole unsigned varint, a byte at a time while reading: one cut off by
// the end of the packet fails the read there.
void Packet::codeUInt(int32_t& value)
{
    if (bWriting) {
        const int32_t written = tapped(valueTap, ValueTap::Kind::UINT, value);
        OXA_ASSERT(written >= 0);
        writeVarint(claim(varintSize(uint32_t(written))), uint32_t(written));
        return;
    }
    uint64_t v = 0;
    for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
        const uint8_t* at = claim(1);
        const uint8_t byte = at ? *at : 0;
        v |= uint64_t(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            if (v > 0x7FFFFFFF)
                break;
            value = int32_t(v);
            return;
        }
    }
    failBroken();
    value = 0;
}

void Packet::codeDWORD(uint32_t& value)
{
    uint8_t* at = claim(4);
    if (bWriting)
        writeLittleEndian32(at, tapped(valueTap, ValueTap::Kind::DWORD, value));
    else
        value = at ? readLittleEndian32(at) : 0;
}

// The whole signed varint, a byte at a time while reading.
void Packet::codeInt(int32_t& value)
{
    if (bWriting) {
        const int32_t written = tapped(valueTap, ValueTap::Kind::INT, value);
        const uint32_t m = written < 0 ? uint32_t(-int64_t(written)) : uint32_t(written);
        const uint32_t rest = m >> 6;
        uint8_t* at = claim(1 + (rest ? varintSize(rest) : 0));
        *at = uint8_t((rest ? 0x80 : 0) | (written < 0 ? 0x40 : 0) | (m & 0x3F));
        if (rest)
            writeVarint(at + 1, rest);
        return;
    }
    const uint8_t* at = claim(1);
    const uint8_t first = at ? *at : 0;
    uint64_t m = first & 0x3F;
    bool bMore = first & 0x80;
    for (int i = 1; bMore && i < MAX_VARINT_BYTES; ++i) {
        at = claim(1);
        const uint8_t byte = at ? *at : 0;
        m |= uint64_t(byte & 0x7F) << (6 + 7 * (i - 1));
        bMore = byte & 0x80;
    }
    value = signedVarint(first, m, bMore);
}

// A value that needs a sixth byte or more than 32 bits fails the read, as does
// any read of a failed packet.
int32_t Packet::signedVarint(uint8_t first, uint64_t magnitude, bool bMore)
{
    const bool bNegative = first & 0x40;
    if (bMore || magnitude > (bNegative ? 0x80000000u : 0x7FFFFFFFu) || isFailed()) {
        failBroken();
        return 0;
    }
    return bNegative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
}

// The first bit of every group of eight reserves one byte at the cursor; the
// next seven go into that same byte, whatever was coded in between.
uint8_t* Packet::nextBit()
{
    if (bitIndex == NO_OPEN_BIT) {
        uint8_t* at = claim(1);
        if (!at)
            return nullptr;
        if (bWriting)
            *at = 0;
        bitByte = at - data();
        bitIndex = 0;
    } else {
        ++bitIndex;
    }
    return data() + bitByte;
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

void Packet::codeBool(bool& value)
{
    uint8_t* bits = nextBit();
    if (!bits)
        value = false;
    else if (bWriting)
        *bits = uint8_t(*bits | uint8_t(value) << bitIndex);
    else
        value = (*bits >> bitIndex) & 1;
}

void Packet::codeFloat16(float& value)
{
    uint8_t* at = claim(2);
    if (bWriting) {
        const uint16_t half = floatToHalf(tapped(valueTap, ValueTap::Kind::HALF, value));
        at[0] = uint8_t(half);
        at[1] = uint8_t(half >> 8);
    } else {
        value = at ? halfToFloat(uint16_t(at[0] | at[1] << 8)) : 0.0f;
    }
}

// A whole value read is one that its narrowed form could carry: a 16-bit
// float is always finite, and a double as a float keeps within a float's
// range.
void Packet::codeWholeFloat(float& value)
{
    doFloat(value);
    if (!bWriting && !std::isfinite(value)) {
        value = 0;
        fail();
    }
}

void Packet::codeWholeDouble(double& value)
{
    doDouble(value);
    if (!bWriting && std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        value = 0;
        fail();
    }
}

void Packet::doVector3(Vec3& value)
{
    doFloat16(value.x);
    doFloat16(value.y);
    doFloat16(value.z);
}

void Packet::doDouble(double& value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    uint32_t low = uint32_t(bits);
    uint32_t high = uint32_t(bits >> 32);
    doDWORD(low);
    doDWORD(high);
    value = std::bit_cast<double>(uint64_t(high) << 32 | low);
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

// A text that no reader would take is written empty and fails the packet;
// a text read is refused when it would be too long to be written again
// (bytes that are not UTF-8 become three bytes each). Most texts are plain
// ASCII, one byte a character both ways, and skip the UTF-8 coders.
void Packet::doUString(std::u16string& text, int maxLength)
{
    if (bWriting) {
        int32_t n = int32_t(utf8Size(text));
        if (n >= BUFFERSIZE) {
            oxaLog(u"Packet::doUString", u"Refused to write a text of %d bytes.", n);
            fail();
            n = 0;
            doUInt(n);
            return;
        }
        doUInt(n);
        uint8_t* at = claim(n);
        if (size_t(n) == text.size()) {
            for (const char16_t u : text)
                *at++ = uint8_t(u) ^ TEXT_SCRAMBLE;
            return;
        }
        uint8_t* end = writeUtf8(text, at);
        for (; at != end; ++at)
            *at ^= TEXT_SCRAMBLE;
        return;
    }
    int32_t n = 0;
    doUInt(n);
    if (n >= BUFFERSIZE) {
        fail();
        text.clear();
        return;
    }
    // The text ends at its first zero byte, as a terminated buffer would.
    char bytes[BUFFERSIZE];
    size_t end = 0;
    uint8_t high = 0;
    if (const uint8_t* at = claim(n)) {
        for (; end < size_t(n) && at[end] != TEXT_SCRAMBLE; ++end) {
            bytes[end] = char(at[end] ^ TEXT_SCRAMBLE);
            high |= uint8_t(bytes[end]);
        }
    }
    if (high < 0x80) {
        text.resize(end);
        std::copy(bytes, bytes + end, text.begin());
    } else {
        text.clear();
        appendUtf8AsWide(std::string_view(bytes, end), text);
    }
    // A byte read takes at most three bytes to write again: only a long text
    // can be too long.
    const bool bTooLong = end * 3 >= size_t(BUFFERSIZE) && utf8Size(text) >= size_t(BUFFERSIZE);
    if (isFailed() || (maxLength >= 0 && text.size() > size_t(maxLength)) || bTooLong) {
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
    if (id != 0 && !object) {
        if (missingObjectID == 0)
            missingObjectID = id;
        if (!bMissingObjectsAsNull)
            fail();
    }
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
