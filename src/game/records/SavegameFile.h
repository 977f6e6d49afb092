#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A savegame on disk: the MD5 digest of the salt's four bytes (least
// significant first) followed by the payload, then the payload itself, the
// bytes of a savegame packet. Which profile a savegame belongs to is in its
// file name, not in the file.
namespace SavegameFile {

constexpr size_t DIGEST_BYTESIZE = 16;

enum class ReadResult {
    OK,
    MISSING,
    // Shorter than its digest, or longer than any savegame packet can be.
    INVALID,
    // The digest does not match the payload.
    CORRUPTED,
};

// The file holds either its old content or the whole new one; false, with
// the reason, when it could not be written.
bool write(const std::u16string& path, uint32_t salt, std::span<const uint8_t> payload, std::u16string& reason);
// Reads the file straight from the disk; `payload` is filled only when the
// result is OK.
ReadResult read(const std::u16string& path, uint32_t salt, std::vector<uint8_t>& payload);

}  // namespace SavegameFile
