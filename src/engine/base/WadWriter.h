#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The data archive ("WAD") format: u32 version, u32 count, then one 92-byte
// directory record per entry (an 80-byte scrambled name field, u32 offset,
// u32 size, u32 stored size), then the entries' data, each starting at a
// multiple of 8. All integers little-endian.
constexpr uint32_t WAD_VERSION = 2;
constexpr uint32_t WAD_HEADER_BYTESIZE = 8;
constexpr uint32_t WADDISKENTRY_FILENAME_BYTESIZE = 80;
constexpr uint32_t WADDISKENTRY_BYTESIZE = 92;
constexpr uint32_t WAD_DATA_ALIGNMENT = 8;
// XORed over every name field; its top bit tells a scrambled field from a
// plain one, whose first byte is ASCII.
constexpr uint8_t WAD_NAME_SCRAMBLE = 0xB5;

// Unscrambles a name field in place when its first byte says it is scrambled.
void unscrambleWadName(uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE]);

// Builds an archive file from named blocks. The data generator packs the
// game's archives with it, and the file manager's archive-building mode writes
// what the program read.
class WadWriter {
public:
    // The noise under the names comes from a generator of the engine's kind
    // seeded here, so that the same input gives the same archive.
    explicit WadWriter(uint32_t noiseSeed = 1);
    // The noise under the names comes from the given source, one byte a call.
    explicit WadWriter(std::function<uint8_t()> noise) : noise(std::move(noise)) {}

    // Entries appear in the archive in the order they are added.
    void add(std::u16string name, std::vector<uint8_t> bytes);
    size_t getCount() const { return entries.size(); }

    // Writes the archive to a temporary file beside the path and renames it
    // into place. With `compress` each entry is deflated (zlib format) and
    // kept so only when that saves more than 2 percent. False, with the reason
    // in getError(), when a name does not fit its field (79 bytes of UTF-8,
    // no zero), the archive would pass 4 GiB, or the file could not be written.
    bool write(const std::u16string& path, bool compress);
    const std::u16string& getError() const { return error; }

private:
    struct Entry {
        std::u16string name;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> deflated;  // empty when stored plain
        uint32_t offset = 0;
        uint32_t padding = 0;
    };

    bool fail(std::u16string message);
    bool layOut(bool compress);
    std::vector<uint8_t> buildDirectory();
    bool writeFile(const std::u16string& path, const std::vector<uint8_t>& directory);

    std::vector<Entry> entries;
    std::function<uint8_t()> noise;
    std::u16string error;
};
