#pragma once

#include "engine/base/FileStream.h"

#include <cstdint>
#include <vector>

// A stream over a block it owns: an archive entry inflated into memory.
class MemoryStream : public DataStream {
public:
    explicit MemoryStream(std::vector<uint8_t> block) : block(std::move(block)) {}

    // Copies what is left from the position on, at most n bytes; nothing at
    // or past the end.
    int read(void* buffer, int n) override;
    // Any position is accepted; reads past the end copy nothing.
    void seek(uint32_t newPosition) override { position = newPosition; }

private:
    std::vector<uint8_t> block;
    uint32_t position = 0;
};
