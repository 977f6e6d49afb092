#pragma once

#include "engine/object/NetAddress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Node;
class OxaBase;
class RuntimeClass;
struct Vec3;

// The one serialisation buffer: datagrams, command streams, recordings and
// savegames. Each coder takes a reference and either appends the value
// (writing) or reads it into the same reference (reading), so that one
// sequence of coder calls serves both directions.
//
// A packet never grows: writing past its capacity is a programming error.
// Reading past its length, an over-long variable-length integer or a refused
// text marks the packet as failed instead; from then on every read yields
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
    void doDoubleAsFloat(double& value);
    void doAddress(NetAddress& value);
    // A negative maxLength sets no limit of its own; a longer text fails.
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
            object = dynamic_cast<T*>(base);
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
    int getCapacity() const { return capacity; }
    int getPosition() const { return cursor; }
    bool isFailed() const { return bFailed; }
    const uint8_t* data() const { return buffer.data(); }
    uint8_t* data() { return buffer.data(); }
    // For a receiver that filled the buffer itself: read n bytes from the start.
    void setReceived(int n);

    const int flags;
    bool bWriting = true;
    Node* sourceNode = nullptr;
    NetAddress address;
    double time = 0;
    int32_t sequence = -1;
    bool bMoreParts = false;
    // Written only to describe the state, never read: doubles that a writer
    // narrows to what its reader gets are left as they are.
    bool bDescribing = false;

protected:
    // Moves the cursor over n bytes and returns where they start, or null
    // when they are not there (a failed read; a write past the end is fatal).
    uint8_t* claim(int n);

private:
    uint8_t* nextBit();

    int bitByte = -1;
    uint8_t bitMask = 0;
    int bitIndex = 0;
    int capacity;
    int length;
    int cursor = 0;
    bool bFailed = false;
    std::vector<uint8_t> buffer;
};

// The float that a 16-bit float on the wire stands for, and back.
uint16_t floatToHalf(float value);
float halfToFloat(uint16_t half);
