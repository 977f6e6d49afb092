/*
 * Packs 32-bit numbers into bytes, lowest byte first, and reads them back whatever the machine's
 * own byte order; 0x12345678 becomes 78 56 34 12. The raw pointers must cover four bytes.
 */
#pragma once

#include <cstdint>
#include <vector>

// Little-endian fields of the engine's file formats and datagrams.

inline void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

inline uint32_t readU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline void writeU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}
