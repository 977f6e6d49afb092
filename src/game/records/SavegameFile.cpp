/*
 * Stores a savegame payload behind a keyed MD5 digest and hands it back only when the digest still
 * matches. write passes both parts to one atomic file write; read tests opening, size, byte count
 * and digest in that order. Both go through digestOf, so they need the same salt.
 */
#include "game/records/SavegameFile.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/FileStream.h"
#include "engine/base/Md5.h"
#include "engine/object/Packet.h"

#include <array>

namespace SavegameFile {

namespace {

// No savegame packet holds more than a packet's default capacity, so a
// longer file is not one of ours and is not read into memory.
constexpr uint64_t LONGEST_FILE = DIGEST_BYTESIZE + uint64_t(Packet::DEFAULT_CAPACITY);

std::array<uint8_t, DIGEST_BYTESIZE> digestOf(uint32_t salt, std::span<const uint8_t> payload)
{
    std::array<uint8_t, DIGEST_BYTESIZE> digest{};
    md5DigestKeyed(digest.data(), salt, payload.data(), payload.size());
    return digest;
}

}  // namespace

bool write(const std::u16string& path, uint32_t salt, std::span<const uint8_t> payload, std::u16string& reason)
{
    const std::array<uint8_t, DIGEST_BYTESIZE> digest = digestOf(salt, payload);
    return writeFileAtomically(
        path,
        [&](FileStream& out) {
            return out.write(digest.data(), digest.size()) && out.write(payload.data(), payload.size());
        },
        &reason);
}

ReadResult read(const std::u16string& path, uint32_t salt, std::vector<uint8_t>& payload)
{
    FileStream in(path, FileStream::MODE_READ);
    if (!in.isOpen())
        return ReadResult::MISSING;
    const uint64_t size = in.getSize();
    // The lower bound keeps the subtraction below from wrapping round; a file of exactly 16 bytes
    // passes with an empty payload. The upper bound limits the allocation.
    if (size < DIGEST_BYTESIZE || size > LONGEST_FILE)
        return ReadResult::INVALID;
    std::vector<uint8_t> bytes(size);
    if (in.read(bytes.data(), int(size)) != int(size))
        return ReadResult::INVALID;
    const std::span<const uint8_t> stored(bytes.data() + DIGEST_BYTESIZE, bytes.size() - DIGEST_BYTESIZE);
    // The temporary array lives until the whole condition is evaluated, so its pointer holds
    // during the comparison.
    if (!md5Equal(digestOf(salt, stored).data(), bytes.data()))
        return ReadResult::CORRUPTED;
    payload.assign(stored.begin(), stored.end());
    return ReadResult::OK;
}

}  // namespace SavegameFile
