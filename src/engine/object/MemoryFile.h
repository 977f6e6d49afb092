#pragma once

#include "engine/base/MemoryBuffer.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <span>
#include <string>

// A whole file held in memory. As an engine object it can be registered as a
// resource, so that data read once by the loader is found by name later.
class MemoryFile : public OxaBase {
public:
    // With delayed loading on, the file is only checked now and read on the
    // first load.
    static constexpr int FLAG_DELAYED = 1;

    MemoryFile(int flags, const std::u16string& name);
    ~MemoryFile() override;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Reads the whole file through the file manager unless its bytes are
    // held already; a missing file is fatal there. A file that cannot be read
    // in full leaves nothing held.
    void load();
    void unload();

    std::span<const uint8_t> bytes() const { return {block.data(), block.size()}; }

    // Bytes held by every memory file together.
    static int32_t residentFileBytes;

    MemoryBuffer block;
    std::u16string name;
};
