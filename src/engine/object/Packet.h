#pragma once

#include "engine/object/NetAddress.h"
#include "engine/object/RuntimeClass.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Node;
class OxaBase;
struct Vec3;

// The one serialisation buffer: datagrams, command streams, recordings and
// savegames. Each coder takes a reference and either appends the value
// (writing) or reads it into the same reference (reading), so that one
// sequence of coder calls serves both directions.
//
// A packet never grows: writing past its capacity is a programming error.
// Reading past its length, an over-long variable-length integer or a refused
// text (or writing an over-long one) marks the packet as failed instead; from then on every read yields
// zeros, and the receiver drops what the packet carried. Object ids, class
// numbers and resource names that name nothing fail the read in the same way.
class Packet {
public:
    static constexpr int DEFAULT_CAPACITY = 0x40000;
    static constexpr int FLAG_NETWORK = 1;
    static constexpr int FLAG_SAVEGAME = 2;
    // Classes travel as their 32-bit ids instead of their wire indexes, and
    // objects carry a marker.
    static constexpr int FLAG_CLASS_IDS = 4;
    // Texts must stay below this many UTF-8 bytes.
    static constexpr int BUFFERSIZE = 1024;

    // A negative capacity means the default.
    explicit Packet(int flags, int capacity = -1);
    virtual ~Packet() = default;
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    void reset();
    void rewindToRead();
    std::unique_ptr<Packet> extract(int n);
    std::unique_ptr<Packet> concat(const Packet& other, int offset, int n) const;
    void append(Packet& target) const;
    void copyStateTo(Packet& target) const;
    // CRC-32 (zlib's) over count bytes from offset; a negative count means
    // up to the packet's length.
    uint32_t crc32(int offset, int count) const;

    void doBytes(void* bytes, int n);
    void doInt(int32_t& value);
    void doUInt(int32_t& value);
    // A 32-bit word, 4 bytes little-endian.
    void doDWORD(uint32_t& value);
    // A float, 4 bytes little-endian.
    void doFloat(float& value);
    void doBit(uint8_t& byte, int k);
    void doBits(uint8_t& byte, int n);
    void doBool(bool& value);
    void doFloat16(float& value);
    void doVector3(Vec3& value);
    void doDouble(double& value);
    void doDoubleAsFloat(double& value);
    void doAddress(NetAddress& value);
    // A negative maxLength sets no limit of its own; a longer text fails.
    // Texts of BUFFERSIZE UTF-8 bytes or more fail the packet both ways.
    void doUString(std::u16string& text, int maxLength);
    void doHeader();

    // A registered engine object as its object id (0 for null); reading finds
    // it in the current role. Writing an unregistered object is a programming
    // error. True when the pointer coded is not null.
    virtual bool doPointer2(OxaBase*& object);
    // doPointer2 for a typed pointer: an object of another type fails the read.
    template <class T>
    bool doObject(T*& object)
    {
        OxaBase* base = object;
        doPointer2(base);
        if (!bWriting) {
            object = objectCast<T>(base);
            if (base && !object)
                fail();
        }
        return object != nullptr;
    }
    // A resource as its registered name ("" for null). Writing a resource
    // without a name is a programming error.
    bool doResourcePointer2(OxaBase*& resource);
    // A class as its wire index, or its id in packets with FLAG_CLASS_IDS.
    // Reading a number that names no class gives null.
    void doClassID(const RuntimeClass*& record);

    // Marks a read as failed: the receiver drops what the packet carried.
    void fail();

    // The bytes written so far while writing, the readable size while reading.
    int getLength() const;
    int getCapacity() const { return int(capacity); }
    int getPosition() const { return int(cursor); }
    bool isFailed() const { return bFailed; }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(buffer.data()); }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(buffer.data()); }
    // For a receiver that filled the buffer itself: read n bytes from the start.
    void setReceived(int n);

    const int flags;
    bool bWriting = true;
    Node* sourceNode = nullptr;
    NetAddress address;
    double time = 0;
    int32_t sequence = -1;
    bool bMoreParts = false;
    // A call in a command stream may name an object that died since the call
    // was made: with this set, such an id reads as null and marks
    // bMissingObject instead of failing the packet, so the receiver refuses
    // that call alone.
    bool bMissingObjectsAsNull = false;
    bool bMissingObject = false;
    // Written only to describe the state, never read: doubles that a writer
    // narrows to what its reader gets are left as they are.
    bool bDescribing = false;
    // The values that play sends narrowed (16-bit floats, doubles as floats)
    // go whole: a full state that a newcomer or a playback starts from gives
    // it the writer's values exactly, and the writer keeps its own.
    bool bWholeValues = false;

protected:
    // Moves the cursor over n bytes and returns where they start, or null
    // when they are not there (a failed read; a write past the end is fatal).
    uint8_t* claim(int n);

private:
    // The whole coders; the inline ones above take the common cases (one-byte
    // integers, a bit in an open byte, values with room for them) themselves.
    void codeUInt(int32_t& value);
    void codeInt(int32_t& value);
    void codeDWORD(uint32_t& value);
    void codeFloat16(float& value);
    void codeWholeFloat(float& value);
    void codeWholeDouble(double& value);
    void codeBool(bool& value);
    uint8_t* nextBit();
    int32_t signedVarint(uint8_t first, uint64_t magnitude, bool bMore);

    static constexpr int MAX_VARINT_BYTES = 5;

    // Offsets into the buffer are of a type that no coded value has: a value
    // read into an int would otherwise make the compiler read the cursor
    // back from memory after every store, and each coder would wait for it.
    using Offset = std::ptrdiff_t;

    Offset bitByte = -1;
    uint8_t bitMask = 0;
    int bitIndex = 0;
    Offset capacity;
    Offset length;
    Offset cursor = 0;
    bool bFailed = false;
    // Bytes of a type that aliases nothing else: the inline coders' stores
    // need not make the compiler read the cursor back from memory.
    std::vector<char8_t> buffer;
};

// The float that a 16-bit float on the wire stands for, and back: the
// exponent is narrowed by clamping the magnitude, not by infinities or
// subnormals.
inline uint16_t floatToHalf(float value)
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

inline float halfToFloat(uint16_t half)
{
    if (half == 0)
        return 0;
    const uint32_t bits = uint32_t(half >> 15) << 31 | (uint32_t((half >> 10) & 0x1F) + 112) << 23 |
                          uint32_t(half & 0x3FF) << 13;
    return std::bit_cast<float>(bits);
}

inline void Packet::doUInt(int32_t& value)
{
    char8_t* at = buffer.data() + cursor;
    if (bWriting) {
        if (value >= 0 && capacity - cursor >= MAX_VARINT_BYTES) {
            char8_t* const start = at;
            const Offset position = cursor;
            uint32_t v = uint32_t(value);
            for (; v >= 0x80; v >>= 7)
                *at++ = uint8_t(v | 0x80);
            *at++ = uint8_t(v);
            cursor = position + (at - start);
            return;
        }
    } else if (!bFailed && length - cursor >= MAX_VARINT_BYTES) {
        uint32_t v = 0;
        for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
            v |= uint32_t(at[i] & 0x7F) << (7 * i);
            if (!(at[i] & 0x80)) {
                // The fifth byte holds bits 28 to 34, of which three fit.
                if (i == MAX_VARINT_BYTES - 1 && at[i] > 0x07)
                    break;
                cursor += i + 1;
                value = int32_t(v);
                return;
            }
        }
    }
    codeUInt(value);
}

// The first byte holds the sign in bit 6 and the low six bits of the
// magnitude; the rest follows as an unsigned varint.
inline void Packet::doInt(int32_t& value)
{
    char8_t* at = buffer.data() + cursor;
    if (bWriting) {
        if (capacity - cursor >= MAX_VARINT_BYTES) {
            char8_t* const start = at;
            const Offset position = cursor;
            uint32_t m = value < 0 ? uint32_t(-int64_t(value)) : uint32_t(value);
            const uint8_t sign = value < 0 ? 0x40 : 0;
            if (m < 0x40) {
                *at++ = uint8_t(sign | m);
            } else {
                *at++ = uint8_t(0x80 | sign | (m & 0x3F));
                for (m >>= 6; m >= 0x80; m >>= 7)
                    *at++ = uint8_t(m | 0x80);
                *at++ = uint8_t(m);
            }
            cursor = position + (at - start);
            return;
        }
    } else if (!bFailed && length - cursor >= MAX_VARINT_BYTES) {
        uint64_t m = at[0] & 0x3F;
        bool bMore = at[0] & 0x80;
        int n = 1;
        for (; bMore && n < MAX_VARINT_BYTES; ++n) {
            m |= uint64_t(at[n] & 0x7F) << (6 + 7 * (n - 1));
            bMore = at[n] & 0x80;
        }
        const bool bNegative = at[0] & 0x40;
        if (!bMore && m <= (bNegative ? 0x80000000u : 0x7FFFFFFFu)) {
            cursor += n;
            value = bNegative ? int32_t(-int64_t(m)) : int32_t(m);
            return;
        }
    }
    codeInt(value);
}

inline void Packet::doDWORD(uint32_t& value)
{
    char8_t* at = buffer.data() + cursor;
    if (bWriting) {
        if (capacity - cursor >= 4) {
            at[0] = uint8_t(value);
            at[1] = uint8_t(value >> 8);
            at[2] = uint8_t(value >> 16);
            at[3] = uint8_t(value >> 24);
            cursor += 4;
            return;
        }
    } else if (!bFailed && length - cursor >= 4) {
        value = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        cursor += 4;
        return;
    }
    codeDWORD(value);
}

inline void Packet::doFloat(float& value)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    doDWORD(bits);
    value = std::bit_cast<float>(bits);
}

inline void Packet::doDoubleAsFloat(double& value)
{
    if (bWholeValues)
        return codeWholeDouble(value);
    float single = float(value);
    doFloat(single);
    // The writer keeps exactly the value the reader will get, unless it only
    // describes the state.
    if (!bWriting || !bDescribing)
        value = double(single);
}

inline void Packet::doFloat16(float& value)
{
    if (bWholeValues)
        return codeWholeFloat(value);
    char8_t* at = buffer.data() + cursor;
    if (bWriting) {
        if (capacity - cursor >= 2) {
            const uint16_t half = floatToHalf(value);
            at[0] = uint8_t(half);
            at[1] = uint8_t(half >> 8);
            cursor += 2;
            return;
        }
    } else if (!bFailed && length - cursor >= 2) {
        value = halfToFloat(uint16_t(at[0] | at[1] << 8));
        cursor += 2;
        return;
    }
    codeFloat16(value);
}

// The first bit of a group of eight opens a byte at the cursor; the bits
// after it go into that byte, whatever the state of the packet.
inline void Packet::doBool(bool& value)
{
    if (bitMask == 0 || bitMask == 0x80) {
        if (bWriting ? cursor < capacity : !bFailed && cursor < length) {
            char8_t& bits = buffer[size_t(cursor)];
            if (bWriting)
                bits = uint8_t(value);
            else
                value = bits & 1;
            bitByte = cursor++;
            bitMask = 1;
            bitIndex = 0;
            return;
        }
        codeBool(value);
        return;
    }
    bitMask = uint8_t(bitMask << 1);
    ++bitIndex;
    char8_t& bits = buffer[size_t(bitByte)];
    if (bWriting)
        bits = uint8_t(bits | uint8_t(value) << bitIndex);
    else
        value = (bits >> bitIndex) & 1;
}
