#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An owned block of bytes.
class MemoryBuffer {
public:
    virtual ~MemoryBuffer() = default;

    // Replaces the block by n bytes.
    void allocate(uint32_t n);
    void append(const void* bytes, uint32_t n);
    // The block as text: UTF-8 after an EF BB BF mark, UTF-16 LE after FF FE
    // (up to the first zero unit), else UTF-8.
    std::u16string toWString() const;

    uint8_t* data() { return bytes.data(); }
    const uint8_t* data() const { return bytes.data(); }
    uint32_t size() const { return uint32_t(bytes.size()); }

private:
    std::vector<uint8_t> bytes;
};
