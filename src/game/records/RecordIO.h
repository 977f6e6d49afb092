/*
 * Writes and reads single values at a moving position in a block of bytes. Each call goes through
 * take, which checks the space left and advances the cursor, and numbers are split or joined by
 * unsigned64. The bytes carry no tags or lengths of fields, so a reader must make the calls of the
 * writer in the same order and with the same widths.
 */
#pragma once

#include "engine/base/ErrorManager.h"
#include "engine/base/FixedString.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// The saved records are plain little-endian bytes with fixed offsets, the
// same on every machine; they are written and read one field at a time at a
// cursor, never by copying an object's memory. A block always has the
// record's exact size, so running past its end is a fault of the program.
class RecordWriter {
public:
    // Only a view is kept: the block belongs to the caller and must outlive the writer.
    explicit RecordWriter(std::span<uint8_t> block) : block(block) {}

    void u8(uint8_t value) { unsigned64(value, 1); }
    void boolean(bool value) { unsigned64(value ? 1 : 0, 1); }
    void u16(uint16_t value) { unsigned64(value, 2); }
    void u32(uint32_t value) { unsigned64(value, 4); }
    void i32(int32_t value) { unsigned64(uint32_t(value), 4); }
    void i64(int64_t value) { unsigned64(uint64_t(value), 8); }
    // Stores the bit pattern, not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
    void f32(float value) { unsigned64(std::bit_cast<uint32_t>(value), 4); }
    void f64(double value) { unsigned64(std::bit_cast<uint64_t>(value), 8); }
    void bytes(std::span<const uint8_t> data)
    {
        std::copy(data.begin(), data.end(), take(data.size()).begin());
    }
    void zeros(size_t count)
    {
        const std::span<uint8_t> field = take(count);
        std::fill(field.begin(), field.end(), uint8_t(0));
    }
    // Copies all N bytes of the field, including those after the terminator, so a text takes the
    // same room whatever its length.
    template <size_t N>
    void text(const FixedString<N>& field)
    {
        bytes(std::span<const uint8_t>(field.data(), N));
    }

    size_t position() const { return at; }

private:
    std::span<uint8_t> take(size_t count)
    {
        // Written as a subtraction because at + count could wrap around for a huge count; at never
        // exceeds the block's size while this holds.
        OXA_ASSERT(count <= block.size() - at);
        const std::span<uint8_t> field = block.subspan(at, count);
        at += count;
        return field;
    }
    void unsigned64(uint64_t value, size_t size)
    {
        // Lowest byte first: 0x12345678 in 4 bytes becomes 78 56 34 12.
        for (uint8_t& byte : take(size)) {
            byte = uint8_t(value);
            value >>= 8;
        }
    }

    std::span<uint8_t> block;
    size_t at = 0;
};

class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> block) : block(block) {}

    uint8_t u8() { return uint8_t(unsigned64(1)); }
    // Any byte other than zero reads as true.
    bool boolean() { return unsigned64(1) != 0; }
    uint16_t u16() { return uint16_t(unsigned64(2)); }
    uint32_t u32() { return uint32_t(unsigned64(4)); }
    // The bytes FF FF FF FF come back as -1.
    int32_t i32() { return int32_t(uint32_t(unsigned64(4))); }
    int64_t i64() { return int64_t(unsigned64(8)); }
    float f32() { return std::bit_cast<float>(uint32_t(unsigned64(4))); }
    double f64() { return std::bit_cast<double>(unsigned64(8)); }
    void bytes(std::span<uint8_t> out)
    {
        const std::span<const uint8_t> field = take(out.size());
        std::copy(field.begin(), field.end(), out.begin());
    }
    void skip(size_t count) { take(count); }
    template <size_t N>
    void text(FixedString<N>& field)
    {
        bytes(std::span<uint8_t>(field.data(), N));
    }

    // Compared with the block's size after the last field, it shows whether the whole record was
    // used.
    size_t position() const { return at; }

private:
    std::span<const uint8_t> take(size_t count)
    {
        OXA_ASSERT(count <= block.size() - at);
        const std::span<const uint8_t> field = block.subspan(at, count);
        at += count;
        return field;
    }
    uint64_t unsigned64(size_t size)
    {
        uint64_t value = 0;
        const std::span<const uint8_t> field = take(size);
        // Goes from the last byte to the first, as the highest is stored last: 78 56 34 12 builds
        // 0x12, 0x1234, 0x123456, 0x12345678. Testing before the decrement lets the unsigned
        // counter stop after index 0.
        for (size_t i = size; i-- > 0;)
            value = value << 8 | field[i];
        return value;
    }

    std::span<const uint8_t> block;
    size_t at = 0;
};
