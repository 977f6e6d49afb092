#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A packed user file: a 64-byte header (the game's name in 32 bytes, its
// version in 16, an MD5 digest keyed with the integrity value over the rest),
// then the u32 size of the data and the data as a zlib stream.
constexpr uint32_t PACKED_FILE_HEADER_BYTESIZE = 64;
constexpr uint32_t PACKED_FILE_DIGEST_OFFSET = 48;

// The integrity value of a packed file: a hash of the file's name followed by
// the caller's key text, so that a file verifies only under the name and key
// with which it was written. Never stored.
uint32_t packedFileIntegrity(std::u16string_view fileName, std::u16string_view keyText);

class PackedFile {
public:
    virtual ~PackedFile() = default;

    // Builds the whole file image; false when size is 0 or compression fails.
    bool pack(const void* data, uint32_t size, uint32_t integrity);
    // Checks a whole file's bytes and inflates its data. False when the
    // digest differs, or the data is not exactly `expectedSize` bytes (known
    // before anything is allocated for it) or does not inflate.
    bool unpack(const uint8_t* bytes, size_t length, uint32_t integrity, uint32_t expectedSize);
    // Writes the file image held so that the path holds either the old file
    // or the whole new one; false (with the reason) when nothing is held or
    // the write failed.
    bool save(const std::u16string& path, std::u16string* reason = nullptr) const;
    // Reads and unpacks a file; false when it is missing, larger than a file
    // of `expectedSize` bytes can be, or fails to unpack.
    bool load(const std::u16string& path, uint32_t integrity, uint32_t expectedSize);

    // The file image after pack, the data after unpack.
    const std::vector<uint8_t>& getData() const { return data; }

private:
    std::vector<uint8_t> data;
};
