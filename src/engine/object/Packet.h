#pragma once

#include "engine/object/NetAddress.h"
#include "engine/object/RuntimeClass.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
// A packet never grows: writing past its capacity is a programming error,
// unless the packet is marked to fail when full.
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

    // A cursor codes in the packet's direction, or in one fixed when it is
    // made, which spares each of its values the check.
    enum class Direction { PACKETS, WRITE, READ };
    template <Direction DIRECTION = Direction::PACKETS>
    class BasicCursor;
    using Cursor = BasicCursor<>;

    // Calls code once with a cursor whose direction is fixed to the packet's:
    // a record coded this way is compiled once for each direction.
    template <class Code>
    void codeRecord(Code&& code);

    // The bytes written so far while writing, the readable size while reading.
    int getLength() const;
    int getCapacity() const { return int(capacity); }
    int getPosition() const { return int(cursor); }
    bool isFailed() const { return bFailed; }
    // The read failed at the bytes themselves: they ended before the values
    // did, or an integer ran longer than any writer makes one. A value that
    // a reader refuses (out of range, a text too long, an object of another
    // kind) fails the packet without this.
    bool isBroken() const { return bBroken; }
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
    // was made: with this set, such an id reads as null instead of failing
    // the packet, so the receiver refuses that call alone.
    bool bMissingObjectsAsNull = false;
    // The first id read that names no registered object; 0 for none.
    int32_t missingObjectID = 0;
    // Written only to describe the state, never read: doubles that a writer
    // narrows to what its reader gets are left as they are.
    bool bDescribing = false;
    // Written only for peers to compare their games: a class leaves out of
    // its contents a composite value that it leaves to each peer (a plain
    // member it lists in its PeerValues reads as zero instead).
    bool bComparing = false;
    // The values that play sends narrowed (16-bit floats, doubles as floats)
    // go whole: a full state that a newcomer or a playback starts from gives
    // it the writer's values exactly, and the writer keeps its own.
    bool bWholeValues = false;
    // For a packet that holds a state other peers made, whose size nothing
    // bounds: a write past the capacity fails the packet instead of ending
    // the program. The writing goes on over the packet's start (nobody reads
    // a failed packet), so every value is still written and whatever writing
    // does to the writer still happens; a block longer than the whole
    // packet writes nothing. Such a packet holds at least BUFFERSIZE bytes.
    bool bFailsWhenFull = false;

    // For tests that write what a hostile peer could send: while a packet
    // that writes has a tap, each number goes through the packet's own
    // coders, which hand it to the tap as its 32 bits first. The tap may
    // change what is written, never the writer's own value. Bools in a byte
    // that an earlier bool opened pass it by. Null takes the tap away.
    class ValueTap {
    public:
        enum class Kind { UINT, INT, DWORD, HALF };
        virtual ~ValueTap() = default;
        virtual void value(Kind kind, uint32_t& bits) = 0;
    };
    void setValueTap(ValueTap* tap);

protected:
    // Moves the cursor over n bytes and returns where they start, or null
    // when they are not there (a failed read; a write past the end is fatal
    // unless the packet fails when full).
    uint8_t* claim(int n);

private:
    // The whole coders; the cursor's inline ones take the common cases
    // (values with room for them, a bit in an open byte) themselves.
    void codeUInt(int32_t& value);
    void codeInt(int32_t& value);
    void codeDWORD(uint32_t& value);
    void codeFloat16(float& value);
    void codeWholeFloat(float& value);
    void codeWholeDouble(double& value);
    void codeBool(bool& value);
    uint8_t* nextBit();
    int32_t signedVarint(uint8_t first, uint64_t magnitude, bool bMore);
    uint8_t* claimPastTheEnd(int n);
    // A failure of the bytes themselves (see isBroken).
    void failBroken();

    static constexpr int MAX_VARINT_BYTES = 5;
    // Texts on the wire and in files are XORed with this byte, so that they
    // do not show as plain text in a capture or a savegame.
    static constexpr uint8_t TEXT_SCRAMBLE = 0x6B;
    // The bit index that makes the next bit open a byte of its own: none is
    // open, or the open one is full.
    static constexpr int NO_OPEN_BIT = 7;

    // Offsets into the buffer are of a type that no coded value has: a value
    // read into an int would otherwise make the compiler read the cursor
    // back from memory after every store, and each coder would wait for it.
    using Offset = std::ptrdiff_t;

    Offset bitByte = -1;
    int bitIndex = NO_OPEN_BIT;
    Offset capacity;
    // Where the cursors' inline writes must stop: the capacity, or the
    // start while a tap is set, so that every value reaches the whole coders
    // and the tap. Kept apart from the tap so that no cursor asks for it.
    Offset inlineWriteEnd;
    Offset length;
    Offset cursor = 0;
    bool bFailed = false;
    bool bBroken = false;
    ValueTap* valueTap = nullptr;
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
    // The sign goes back as a bit: a branch on it would cost more than the
    // conversion.
    const uint32_t sign = std::bit_cast<uint32_t>(value) & 0x80000000u;
    const float magnitude = std::clamp(std::fabs(value), SMALLEST, LARGEST);
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude) | sign;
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

// Codes a run of values with the packet's position held in locals, which the
// compiler keeps in registers from one value to the next; coding through the
// packet itself stores the position back into the packet after every value
// and reads it again for the next. A record's coding makes one cursor, of
// its direction through codeRecord, and codes all its values through it. The packet is brought up to date around
// every value the cursor leaves to it (texts, values at the end of the
// buffer, reads of a failed packet) and when the cursor goes out of scope:
// meanwhile nothing else may code through the packet.
template <Packet::Direction DIRECTION>
class Packet::BasicCursor {
public:
    explicit BasicCursor(Packet& packet)
        : packet(packet), base(packet.buffer.data()),
          bWriting(DIRECTION == Direction::PACKETS ? packet.bWriting : DIRECTION == Direction::WRITE),
          bWholeValues(packet.bWholeValues), bDescribing(packet.bDescribing)
    {
        load();
    }
    ~BasicCursor() { store(); }
    BasicCursor(const BasicCursor&) = delete;
    BasicCursor& operator=(const BasicCursor&) = delete;

    void doUInt(int32_t& value);
    void doInt(int32_t& value);
    void doDWORD(uint32_t& value);
    void doFloat(float& value);
    void doFloat16(float& value);
    void doDoubleAsFloat(double& value);
    void doBool(bool& value);
    void doUString(std::u16string& text, int maxLength)
    {
        if (!(bWriting ? writeShortAscii(text) : readShortAscii(text, maxLength)))
            whole([&] { packet.doUString(text, maxLength); });
    }

private:
    // The room the inline coders may use ends at the capacity while writing
    // and at the length while reading; a failed read leaves none, so that
    // every read goes to the packet's whole coders and yields zeros, and so
    // does a tap, so that the whole coders hand it every value.
    void load()
    {
        at = base + packet.cursor;
        end = base + (bWriting ? packet.inlineWriteEnd : packet.bFailed ? 0 : packet.length);
        bitByte = packet.bitByte;
        bitIndex = packet.bitIndex;
    }

    void store()
    {
        packet.cursor = at - base;
        packet.bitByte = bitByte;
        packet.bitIndex = bitIndex;
    }

    // Most texts written are short and ASCII: their length takes one byte
    // and each character one. False, having written nothing, for any other.
    bool writeShortAscii(const std::u16string& text)
    {
        const size_t size = text.size();
        if (size >= 0x80 || end - at <= Offset(size))
            return false;
        char8_t* const start = at;
        *at++ = char8_t(size);
        for (const char16_t u : text) {
            if (u >= 0x80) {
                at = start;
                return false;
            }
            *at++ = char8_t(u ^ TEXT_SCRAMBLE);
        }
        return true;
    }

    // The same texts read back: a length below 0x80 in one byte, then that
    // many ASCII characters with no zero among them, the text no longer than
    // maxLength. False, having read nothing, for any other.
    bool readShortAscii(std::u16string& text, int maxLength)
    {
        if (at >= end)
            return false;
        const size_t size = size_t(*at);
        if (size >= 0x80 || end - at <= Offset(size) || (maxLength >= 0 && size > size_t(maxLength)))
            return false;
        const char8_t* const chars = at + 1;
        uint8_t high = 0;
        bool bZero = false;
        for (size_t i = 0; i < size; ++i) {
            high |= uint8_t(chars[i] ^ TEXT_SCRAMBLE);
            bZero |= chars[i] == TEXT_SCRAMBLE;
        }
        if (high >= 0x80 || bZero)
            return false;
        text.resize(size);
        for (size_t i = 0; i < size; ++i)
            text[i] = char16_t(chars[i] ^ TEXT_SCRAMBLE);
        at += size + 1;
        return true;
    }

    // Codes a value with the packet's own coder, the packet up to date.
    template <class Code>
    void whole(Code code)
    {
        store();
        code();
        load();
    }

    Packet& packet;
    char8_t* const base;
    // The packet's modes, fixed while it is coded: a value read into a bool
    // need not make the compiler read them again.
    const bool bWriting;
    const bool bWholeValues;
    const bool bDescribing;
    char8_t* at = nullptr;
    char8_t* end = nullptr;
    Offset bitByte = -1;
    int bitIndex = NO_OPEN_BIT;
};

template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doUInt(int32_t& value)
{
    if (bWriting) {
        if (value >= 0 && end - at >= MAX_VARINT_BYTES) {
            uint32_t v = uint32_t(value);
            for (; v >= 0x80; v >>= 7)
                *at++ = uint8_t(v | 0x80);
            *at++ = uint8_t(v);
            return;
        }
    } else if (end - at >= MAX_VARINT_BYTES) {
        uint32_t v = 0;
        for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
            v |= uint32_t(at[i] & 0x7F) << (7 * i);
            if (!(at[i] & 0x80)) {
                // The fifth byte holds bits 28 to 34, of which three fit.
                if (i == MAX_VARINT_BYTES - 1 && at[i] > 0x07)
                    break;
                at += i + 1;
                value = int32_t(v);
                return;
            }
        }
    }
    whole([&] { packet.codeUInt(value); });
}

// The first byte holds the sign in bit 6 and the low six bits of the
// magnitude; the rest follows as an unsigned varint.
template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doInt(int32_t& value)
{
    if (bWriting) {
        if (end - at >= MAX_VARINT_BYTES) {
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
            return;
        }
    } else if (end - at >= MAX_VARINT_BYTES) {
        uint64_t m = at[0] & 0x3F;
        bool bMore = at[0] & 0x80;
        int n = 1;
        for (; bMore && n < MAX_VARINT_BYTES; ++n) {
            m |= uint64_t(at[n] & 0x7F) << (6 + 7 * (n - 1));
            bMore = at[n] & 0x80;
        }
        const bool bNegative = at[0] & 0x40;
        if (!bMore && m <= (bNegative ? 0x80000000u : 0x7FFFFFFFu)) {
            at += n;
            value = bNegative ? int32_t(-int64_t(m)) : int32_t(m);
            return;
        }
    }
    whole([&] { packet.codeInt(value); });
}

template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doDWORD(uint32_t& value)
{
    if (end - at >= 4) {
        if (bWriting) {
            at[0] = uint8_t(value);
            at[1] = uint8_t(value >> 8);
            at[2] = uint8_t(value >> 16);
            at[3] = uint8_t(value >> 24);
        } else {
            value = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        }
        at += 4;
        return;
    }
    whole([&] { packet.codeDWORD(value); });
}

template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doFloat(float& value)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    doDWORD(bits);
    value = std::bit_cast<float>(bits);
}

template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doDoubleAsFloat(double& value)
{
    if (bWholeValues)
        return whole([&] { packet.codeWholeDouble(value); });
    float single = float(value);
    doFloat(single);
    // The writer keeps exactly the value the reader will get, unless it only
    // describes the state.
    if (!bWriting || !bDescribing)
        value = double(single);
}

template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doFloat16(float& value)
{
    if (bWholeValues)
        return whole([&] { packet.codeWholeFloat(value); });
    if (end - at >= 2) {
        if (bWriting) {
            const uint16_t half = floatToHalf(value);
            at[0] = uint8_t(half);
            at[1] = uint8_t(half >> 8);
        } else {
            value = halfToFloat(uint16_t(at[0] | at[1] << 8));
        }
        at += 2;
        return;
    }
    whole([&] { packet.codeFloat16(value); });
}

// The first bit of a group of eight opens a byte at the cursor; the bits
// after it go into that byte, whatever the state of the packet.
template <Packet::Direction DIRECTION>
inline void Packet::BasicCursor<DIRECTION>::doBool(bool& value)
{
    if (bitIndex == NO_OPEN_BIT) {
        if (at < end) {
            if (bWriting)
                *at = uint8_t(value);
            else
                value = *at & 1;
            bitByte = at - base;
            ++at;
            bitIndex = 0;
            return;
        }
        whole([&] { packet.codeBool(value); });
        return;
    }
    ++bitIndex;
    char8_t& bits = base[bitByte];
    if (bWriting)
        bits = uint8_t(bits | uint8_t(value) << bitIndex);
    else
        value = (bits >> bitIndex) & 1;
}

// A value coded on its own is a run of one.
inline void Packet::doUInt(int32_t& value)
{
    Cursor(*this).doUInt(value);
}

inline void Packet::doInt(int32_t& value)
{
    Cursor(*this).doInt(value);
}

inline void Packet::doDWORD(uint32_t& value)
{
    Cursor(*this).doDWORD(value);
}

inline void Packet::doFloat(float& value)
{
    Cursor(*this).doFloat(value);
}

inline void Packet::doDoubleAsFloat(double& value)
{
    Cursor(*this).doDoubleAsFloat(value);
}

inline void Packet::doFloat16(float& value)
{
    Cursor(*this).doFloat16(value);
}

inline void Packet::doBool(bool& value)
{
    Cursor(*this).doBool(value);
}

// Inline into its caller, so that the record's values go inline there too.
template <class Code>
[[gnu::always_inline]] inline void Packet::codeRecord(Code&& code)
{
    if (bWriting) {
        BasicCursor<Direction::WRITE> cursor(*this);
        code(cursor);
    } else {
        BasicCursor<Direction::READ> cursor(*this);
        code(cursor);
    }
}
