/*
 * Serves files by name from archives or from the disk, and handles the packed user files. useWad
 * reads an archive's directory into a shared map; open then looks the name up there, opens the
 * archive anew and returns either the raw stream or an inflated copy in memory. In
 * archive-building mode the same map instead collects the names read from the disk, and saveSubWad
 * turns them into archives. bDiskOverride switches open, fileExists and verifyFile to the disk and
 * stops the recording. An archive must be mounted before its entries are asked for.
 */
#include "engine/base/FileManager.h"

#include "engine/base/ByteOrder.h"
#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryStream.h"
#include "engine/base/PackedFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "engine/base/WadWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Deflate cannot expand data by more than this; an entry that claims more is
// damaged.
constexpr uint64_t MAX_INFLATION_RATIO = 1032;
// Inflated bytes are kept in blocks of at most this much, so that memory
// follows what the stored data really holds, not what the directory claims.
constexpr size_t INFLATE_STEP = size_t(1) << 20;

// Reads exactly n bytes, in pieces that an int can count.
bool readFully(DataStream& stream, uint8_t* out, size_t n)
{
    while (n > 0) {
        // A piece is at most 2^30 bytes, so 3 GiB takes three reads. A short read fails at once,
        // and n = 0 succeeds without touching the stream.
        const int piece = int(std::min(n, size_t(1) << 30));
        if (stream.read(out, piece) != piece)
            return false;
        out += piece;
        n -= size_t(piece);
    }
    return true;
}

std::u16string errnoText(int error)
{
    return widen(std::strerror(error));
}

// Inflates a zlib stream that must hold exactly `size` bytes. The output
// grows step by step and stops one byte past the claim, so a stream that
// holds more is caught without inflating the rest.
int inflateExactly(const std::vector<uint8_t>& stored, uint32_t size, std::vector<uint8_t>& out)
{
    z_stream z{};
    int result = inflateInit(&z);
    if (result != Z_OK)
        return result;
    z.next_in = const_cast<Bytef*>(stored.data());
    z.avail_in = uInt(stored.size());
    while (result == Z_OK) {
        // For a claim of 100 bytes the room is 101: a matching stream ends with Z_STREAM_END and
        // 100 bytes, while a longer one fills all 101 and is given away by its size or by a result
        // still at Z_OK. When the input is cut short, inflate stops making progress and returns an
        // error, which ends the loop.
        const size_t room = std::min(INFLATE_STEP, size_t(size) + 1 - out.size());
        if (room == 0)
            break;
        const size_t before = out.size();
        out.resize(before + room);
        z.next_out = out.data() + before;
        z.avail_out = uInt(room);
        result = inflate(&z, Z_NO_FLUSH);
        // avail_out now holds the unused part of the room; cutting it off makes out.size() the
        // true count, on which the next round and the caller rely.
        out.resize(before + room - z.avail_out);
    }
    inflateEnd(&z);
    return result;
}

}  // namespace

// Exactly one of the two flags is set and both are const, so an object either builds archives or
// reads them for its whole life.
FileManager::FileManager(bool createWad) : bCreateWad(createWad), bUseWad(!createWad)
{
    oxaLog(u"FileManager::FileManager", u"Starting...");
}

FileManager::~FileManager()
{
    oxaLog(u"FileManager::~FileManager", u"%d opened WAD files.", mountedWads.size());
    // In archive-building mode the directory holds only recorded entries;
    // each call writes one archive and removes its entries.
    while (bCreateWad && !directory.empty()) {
        // A copy, because saveSubWad erases the very entry this name comes from. Each call removes
        // at least that entry, even when the write fails, so the loop ends.
        const std::u16string archive = directory.begin()->second.archive;
        saveSubWad(false, archive);
    }
}

std::unique_ptr<DataStream> FileManager::open(const std::u16string& name, uint32_t* size)
{
    return bUseWad && !bDiskOverride ? openWad(name, size) : openDisk(name, size);
}

std::unique_ptr<DataStream> FileManager::openDisk(const std::u16string& name, uint32_t* size)
{
    const std::u16string path = mapDiskName(name);
    auto stream = std::make_unique<FileStream>(path, FileStream::MODE_READ);
    if (!stream->isOpen()) {
        // errno is saved first, as the calls that build the message may change it.
        const int error = errno;
        OXA_FATAL(u"Failed to open file '%s' (errno %d:%s, cwd %s)", path, error, errnoText(error),
                  getCurrentDirectory());
    }
    if (size)
        *size = stream->getSize();
    // Recorded only after a successful open, and under the name asked for rather than the mapped
    // path. The reads of saveSubWad skip this because it sets bDiskOverride.
    if (bCreateWad && !bDiskOverride)
        recordDiskRead(name);
    return stream;
}

std::unique_ptr<DataStream> FileManager::openWad(const std::u16string& name, uint32_t* size)
{
    const auto found = directory.find(name);
    if (found == directory.end())
        OXA_FATAL(u"WAD entry %s not found.", name);
    const WadEntry& entry = found->second;
    // The archive is opened anew for each call, so streams handed out earlier keep their own
    // position; those in mountedWads are not used for reading entries.
    std::unique_ptr<DataStream> stream = openDisk(entry.archive);
    stream->seek(entry.offset);
    if (entry.storedSize == entry.size) {
        if (size)
            *size = entry.size;
        return stream;
    }
    std::vector<uint8_t> stored(entry.storedSize);
    if (!readFully(*stream, stored.data(), stored.size()))
        OXA_FATAL(u"WAD entry %s is cut short in %s.", name, entry.archive);
    stream.reset();
    std::vector<uint8_t> inflated;
    const int result = inflateExactly(stored, entry.size, inflated);
    if (result != Z_STREAM_END || inflated.size() != entry.size) {
        oxaLog(u"FileManager::openWad", u"WAD entry %s in %s does not inflate (zlib %d, %d of %d bytes).", name,
               entry.archive, result, inflated.size(), entry.size);
        // More bytes than claimed would not have fit the buffer of the
        // claimed size: that is a failed inflation, not a wrong size.
        if (result != Z_STREAM_END || inflated.size() > entry.size)
            assertionFailed(u"Assertion failed.",
                            "uncompress(uncompressedData, &uncompressedSize, compressedData, compressedSize) == Z_OK",
                            __PRETTY_FUNCTION__, __FILE__, __LINE__);
        // Reached when the stream ended properly but with fewer bytes than claimed, say 90 of 100;
        // 101 of 100 is caught above.
        assertionFailed(u"Assertion failed.", "correctUncompressedSize == uncompressedSize", __PRETTY_FUNCTION__,
                        __FILE__, __LINE__);
    }
    if (size)
        *size = entry.size;
    return std::make_unique<MemoryStream>(std::move(inflated));
}

bool FileManager::readAll(const std::u16string& name, MemoryBuffer& out)
{
    uint32_t size = 0;
    const std::unique_ptr<DataStream> stream = open(name, &size);
    if (!stream)
        return false;
    out.allocate(size);
    if (!readFully(*stream, out.data(), size)) {
        oxaLog(u"FileManager::readAll", u"File %s is shorter than %d bytes.", name, size);
        return false;
    }
    return true;
}

bool FileManager::fileExists(const std::u16string& name)
{
    return bUseWad && !bDiskOverride ? fileExistsWad(name) : fileExistsDisk(name);
}

bool FileManager::fileExistsDisk(const std::u16string& name)
{
    return ::fileExists(mapDiskName(name));
}

bool FileManager::fileExistsWad(const std::u16string& name) const
{
    return directory.contains(name);
}

void FileManager::verifyFile(const std::u16string& name)
{
    if (bUseWad && !bDiskOverride)
        verifyFileWad(name);
    else
        verifyFileDisk(name);
}

void FileManager::verifyFileDisk(const std::u16string& name)
{
    if (fileExistsDisk(name))
        return;
    const int error = errno;
    OXA_FATAL(u"File %s verification failed (errno %d:%s, cwd %s)", name, error, errnoText(error),
              getCurrentDirectory());
}

void FileManager::verifyFileWad(const std::u16string& name)
{
    if (!fileExistsWad(name))
        OXA_FATAL(u"%s", u"File '" + name + u"' does not exist.");
}

void FileManager::useWad(const std::u16string& archiveName)
{
    const std::u16string name = hq2x == 2 ? archiveName + u".hq2x" : archiveName;
    // Set before the early return, since in archive-building mode recordDiskRead files each new
    // name under it.
    wadName = name;
    if (bCreateWad || !bUseWad || directory.contains(name))
        return;

    uint32_t fileSize = 0;
    std::unique_ptr<DataStream> stream = openDisk(name, &fileSize);
    std::vector<WadEntry> found;
    const std::u16string damage = readDirectory(*stream, fileSize, name, found);
    if (!damage.empty())
        OXA_FATAL(u"Archive %s is damaged: %s", name, damage);

    // This marker is what the contains test above finds on a second call. Because of it,
    // fileExistsWad also answers true for the archive's own name.
    directory.emplace(name, WadEntry{name, name, 0, 0, 0});
    // The map key is copied from entry.filename before the entry is moved, as a pair builds its
    // first member before its second.
    for (WadEntry& entry : found) {
        if (!bReleaseMode)
            oxaLog(u"FileManager::useWad", u"%s WAD contents: %s @ %d (%d/%d bytes) %s", name, entry.filename,
                   entry.offset, entry.storedSize, entry.size, entry.storedSize == entry.size ? u"OK" : u"COMPRESSED");
        // An entry of an archive mounted earlier, or an earlier entry of the
        // same name, wins.
        directory.emplace(entry.filename, std::move(entry));
    }
    mountedWads.push_back(std::move(stream));
}

std::u16string FileManager::readDirectory(DataStream& stream, uint32_t fileSize, const std::u16string& archive,
                                          std::vector<WadEntry>& found)
{
    uint8_t header[WAD_HEADER_BYTESIZE];
    if (fileSize < WAD_HEADER_BYTESIZE || !readFully(stream, header, sizeof header))
        return u"it has no header.";
    const uint32_t version = readU32(header);
    if (version != WAD_VERSION) {
        oxaLog(u"FileManager::useWad", u"Archive %s has version %d, expected %d.", archive, version, WAD_VERSION);
        assertionFailed(u"Assertion failed.", "dwadVersion == WAD_VERSION", __PRETTY_FUNCTION__, __FILE__, __LINE__);
    }
    const uint32_t count = readU32(header + 4);
    // Computed in 64 bits, so a huge count cannot wrap and pass the test; this also bounds the
    // allocation below by the real file size.
    if (WAD_HEADER_BYTESIZE + uint64_t(WADDISKENTRY_BYTESIZE) * count > fileSize)
        return formatString(u"its directory of %d entries runs past the end of the file.", count);

    std::vector<uint8_t> records(size_t(WADDISKENTRY_BYTESIZE) * count);
    if (!readFully(stream, records.data(), records.size()))
        return u"its directory could not be read.";
    found.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* record = records.data() + size_t(WADDISKENTRY_BYTESIZE) * i;
        // Works in place and must come before the search for the ending zero, which only the
        // unscrambled name shows.
        unscrambleWadName(record);
        const uint8_t* end = std::find(record, record + WADDISKENTRY_FILENAME_BYTESIZE, uint8_t(0));
        if (end == record + WADDISKENTRY_FILENAME_BYTESIZE)
            return formatString(u"the name of entry %d has no end.", i);
        WadEntry entry;
        entry.filename = utf8ToWide(std::string_view(reinterpret_cast<const char*>(record), size_t(end - record)));
        entry.archive = archive;
        entry.offset = readU32(record + WADDISKENTRY_FILENAME_BYTESIZE);
        entry.size = readU32(record + WADDISKENTRY_FILENAME_BYTESIZE + 4);
        entry.storedSize = readU32(record + WADDISKENTRY_FILENAME_BYTESIZE + 8);
        // In 32 bits an offset of 0xFFFFFFF0 plus 0x20 stored bytes would wrap to 0x10 and pass;
        // the 64-bit sum does not.
        if (uint64_t(entry.offset) + entry.storedSize > fileSize)
            return formatString(u"entry %s runs past the end of the file.", entry.filename);
        // Ten stored bytes may claim at most 10320, and zero stored bytes may claim none. Equal
        // sizes mean a plain entry, which needs no such limit.
        if (entry.storedSize != entry.size && entry.size > MAX_INFLATION_RATIO * entry.storedSize)
            return formatString(u"entry %s claims to inflate to %d bytes.", entry.filename, entry.size);
        found.push_back(std::move(entry));
    }
    return {};
}

bool FileManager::saveSubWad(bool compress, const std::u16string& archiveName)
{
    // The names are gathered first because the loop below erases from the directory, and sorted
    // because the map's own order is unspecified; the writer thus gets them in a stable order.
    std::vector<std::u16string> names;
    for (const auto& [name, entry] : directory)
        if (entry.archive == archiveName)
            names.push_back(name);
    std::sort(names.begin(), names.end());

    // The recorded files are read from the disk from now on.
    bDiskOverride = true;
    WadWriter writer([] { return uint8_t(oxaRandom() % 255); });
    for (const std::u16string& name : names) {
        // The length must stay strictly below the field's, leaving room for the ending zero that
        // readDirectory looks for. It is counted in UTF-8 bytes, so an accented letter may take
        // two.
        if (wideToUtf8(name).size() >= WADDISKENTRY_FILENAME_BYTESIZE)
            assertionFailed(u"Assertion failed.", "i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE",
                            __PRETTY_FUNCTION__, __FILE__, __LINE__);
        MemoryBuffer bytes;
        if (readAll(name, bytes))
            writer.add(name, std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size()));
        directory.erase(name);
    }
    const std::u16string path = u"./wad/win/" + getFileNamePart(archiveName) + (compress ? u".z" : u"");
    if (!writer.write(path, compress)) {
        oxaLog(u"FileManager::saveSubWad", u"Archive %s was not written: %s", path, writer.getError());
        return false;
    }
    return true;
}

void FileManager::recordDiskRead(const std::u16string& name)
{
    // The first read decides the archive: a name read again after useWad has named another one
    // stays where it was.
    if (directory.contains(name)) {
        oxaLog(u"FileManager::openDisk", u"Skipping already existing file '%s' in wad creation.", name);
        return;
    }
    directory.emplace(name, WadEntry{name, wadName, 0, 0, 0});
}

std::u16string FileManager::mapDiskName(const std::u16string& name)
{
    // Checked on each call. A file missing from the override folder falls back to its plain name,
    // so that folder need hold only the files that differ.
    if (hq2x == 2) {
        const std::u16string override = formatString(u"override.hq2x/%s", name);
        if (::fileExists(override))
            return override;
    }
    return name;
}

bool FileManager::writePackedFile(const void* data, uint32_t size, const std::u16string& folder,
                                  const std::u16string& fileName, const std::u16string& keyText)
{
    // An empty record succeeds without creating or replacing a file; readPackedFile mirrors this
    // and leaves the destination alone.
    if (size == 0)
        return true;
    PackedFile packed;
    const std::u16string path = folder + u"/" + fileName;
    std::u16string reason;
    // The key is made from fileName and keyText but not the folder, so readPackedFile must be
    // given the same two values.
    if (!packed.pack(data, size, packedFileIntegrity(fileName, keyText))) {
        oxaLog(u"FileManager::writePackedFile", u"Could not compress %d bytes for %s.", size, path);
        return false;
    }
    if (!packed.save(path, &reason)) {
        oxaLog(u"FileManager::writePackedFile", u"%s", reason);
        return false;
    }
    return true;
}

bool FileManager::readPackedFile(void* destination, uint32_t size, const std::u16string& folder,
                                 const std::u16string& fileName, const std::u16string& keyText)
{
    if (size == 0)
        return true;
    PackedFile packed;
    if (!packed.load(folder + u"/" + fileName, packedFileIntegrity(fileName, keyText), size))
        return false;
    std::memcpy(destination, packed.getData().data(), size);
    return true;
}
