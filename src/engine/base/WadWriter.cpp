/*
 * Packs named blocks into one archive file. add() only collects; write() first has layOut compress
 * the entries and fix their offsets, then buildDirectory encodes those numbers, and writeFile puts
 * out the directory followed by the data. This order is required, because an offset depends on the
 * stored sizes of the entries before it. Any failing step goes through fail(), which keeps the
 * reason for getError().
 */
#include "engine/base/WadWriter.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/ByteOrder.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"

#include <zopfli/zlib_container.h>
#include <zopfli/zopfli.h>

#include <cstdlib>

namespace {

// What the build of the game's archives can afford: one pass, the usual
// block splitting.
std::vector<uint8_t> zopfliDeflate(const std::vector<uint8_t>& bytes)
{
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.verbose = 0;
    options.numiterations = 1;
    options.blocksplitting = 1;
    options.blocksplittinglast = 0;
    options.blocksplittingmax = 15;
    // Zopfli appends to this buffer and allocates it with malloc, so it must start as null with
    // size 0 and be released with free.
    unsigned char* out = nullptr;
    size_t outSize = 0;
    ZopfliZlibCompress(&options, bytes.data(), bytes.size(), &out, &outSize);
    std::vector<uint8_t> deflated(out, out + outSize);
    std::free(out);
    return deflated;
}

// Compression must save more than 2 percent to be worth an inflation at
// every load.
bool worthDeflating(size_t deflatedSize, size_t size)
{
    // For 1000 bytes a result of 979 is kept and one of 990 is dropped.
    return float(deflatedSize) < 0.98f * float(size);
}

}  // namespace

void unscrambleWadName(uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE])
{
    // A clear top bit means a plain name, which is left as it is. An 'a', 0x61, is stored as 0xD4,
    // whose set top bit marks the field as scrambled.
    if ((field[0] & 0x80) == 0)
        return;
    for (uint32_t i = 0; i < WADDISKENTRY_FILENAME_BYTESIZE; ++i)
        field[i] ^= WAD_NAME_SCRAMBLE;
}

WadWriter::WadWriter(uint32_t noiseSeed)
    : noise([seed = noiseSeed]() mutable {
          // The state lives in the closure and advances with each byte, so a second write() by the
          // same object draws different noise. Seed 1 gives 2745024 and thus 41 as its first byte.
          seed = seed * 214013u + 2531011u;
          return uint8_t((seed >> 16) % 255);
      })
{
}

void WadWriter::add(std::u16string name, std::vector<uint8_t> bytes)
{
    // Nothing is checked here: an unfit name shows up only in write(), and equal names stay
    // separate entries.
    entries.push_back(Entry{std::move(name), std::move(bytes), {}, 0, 0});
}

bool WadWriter::write(const std::u16string& path, bool compress)
{
    error.clear();
    if (!layOut(compress))
        return false;
    const std::vector<uint8_t> directory = buildDirectory();
    oxaLog(u"WadWriter::write", u"Writing: WAD %s (%d entries).", path, entries.size());
    return writeFile(path, directory);
}

bool WadWriter::fail(std::u16string message)
{
    // The constant false lets callers report and leave in one return statement.
    error = std::move(message);
    oxaLog(u"WadWriter::write", u"%s", error);
    return false;
}

bool WadWriter::layOut(bool compress)
{
    // The data starts behind the directory, whose size follows from the count alone. The sum is
    // 64-bit so that passing the 32-bit limit can be noticed.
    uint64_t offset = WAD_HEADER_BYTESIZE + uint64_t(WADDISKENTRY_BYTESIZE) * entries.size();
    for (Entry& entry : entries) {
        // The name is measured as it is stored: UTF-8 bytes and a zero.
        const std::string name = wideToUtf8(entry.name);
        if (name.size() + 1 > WADDISKENTRY_FILENAME_BYTESIZE || name.find('\0') != std::string::npos)
            return fail(formatString(u"Entry name '%s' does not fit an archive's %d-byte name field.", entry.name,
                                     WADDISKENTRY_FILENAME_BYTESIZE));
        // Drops the result of an earlier write(), which would otherwise be stored even when
        // compress is now false.
        entry.deflated.clear();
        if (compress && !entry.bytes.empty()) {
            entry.deflated = zopfliDeflate(entry.bytes);
            if (!worthDeflating(entry.deflated.size(), entry.bytes.size()))
                entry.deflated.clear();
        }
        // One entry puts the data at 8 + 92 = 100, so 4 bytes of padding lead to 104. The outer
        // remainder turns a padding of 8 into 0 when the offset is already aligned.
        entry.padding = uint32_t((WAD_DATA_ALIGNMENT - offset % WAD_DATA_ALIGNMENT) % WAD_DATA_ALIGNMENT);
        offset += entry.padding;
        // The cast can lose bits only for an entry that the limit check below then rejects.
        entry.offset = uint32_t(offset);
        offset += entry.deflated.empty() ? entry.bytes.size() : entry.deflated.size();
        if (offset > UINT32_MAX)
            return fail(formatString(u"Archive would pass 4 GiB at entry '%s'.", entry.name));
    }
    return true;
}

std::vector<uint8_t> WadWriter::buildDirectory()
{
    std::vector<uint8_t> directory;
    appendU32(directory, WAD_VERSION);
    appendU32(directory, uint32_t(entries.size()));
    for (const Entry& entry : entries) {
        uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE];
        // Noise fills the whole field first, so the bytes behind the name's closing zero keep it.
        // The copy relies on layOut having refused names over 79 bytes.
        for (uint8_t& byte : field)
            byte = noise();
        const std::string name = wideToUtf8(entry.name);
        std::copy(name.begin(), name.end(), field);
        field[name.size()] = 0;
        for (uint8_t& byte : field)
            byte ^= WAD_NAME_SCRAMBLE;
        directory.insert(directory.end(), field, field + WADDISKENTRY_FILENAME_BYTESIZE);
        appendU32(directory, entry.offset);
        appendU32(directory, uint32_t(entry.bytes.size()));
        // A deflated entry is always smaller than its size, so two equal numbers mean that the
        // data is stored plain.
        appendU32(directory, uint32_t(entry.deflated.empty() ? entry.bytes.size() : entry.deflated.size()));
    }
    return directory;
}

bool WadWriter::writeFile(const std::u16string& path, const std::vector<uint8_t>& directory)
{
    const auto content = [&](FileStream& out) {
        if (!out.write(directory.data(), directory.size()))
            return false;
        static constexpr uint8_t zeros[WAD_DATA_ALIGNMENT] = {};
        for (const Entry& entry : entries) {
            const std::vector<uint8_t>& stored = entry.deflated.empty() ? entry.bytes : entry.deflated;
            oxaLog(u"WadWriter::write", u"Writing: %s (%d/%d bytes).", entry.name, stored.size(), entry.bytes.size());
            // The padding brings the file position to the offset recorded in the directory. It is
            // at most 7 bytes, so the block of zeros suffices.
            if (!out.write(zeros, entry.padding) || !out.write(stored.data(), stored.size()))
                return false;
        }
        return true;
    };
    std::u16string reason;
    if (!writeFileAtomically(path, content, &reason))
        return fail(reason);
    return true;
}
