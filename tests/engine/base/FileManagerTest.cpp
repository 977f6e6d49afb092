/*
 * Checks archives from writing to reading: WadWriter packs entries, FileManager mounts the file
 * with useWad() and hands out entries through open(). An archive is a header of 8 bytes, directory
 * records of 92 bytes and then the data, with each entry starting at a multiple of 8. Valid
 * archives mostly come from pack(), while damaged or unusual ones are put together byte by byte
 * from header() and record(). Failures end the program, so they run in death tests, whose child
 * process leaves the parent's FileManager as it was. Further tests cover reading from disk instead
 * and the mode that builds archives from the files read.
 */
#include "engine/base/FileManager.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FileTestFolder.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryStream.h"
#include "engine/base/WadWriter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Bytes that deflate cannot shrink.
std::string noise(size_t n)
{
    // A linear congruential generator with a fixed seed, so each run gets the same bytes; the sum
    // wraps at 32 bits by design.
    std::string bytes;
    uint32_t seed = 12345;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        bytes.push_back(char(seed >> 24));
    }
    return bytes;
}

std::string readEntry(FileManager& files, const std::u16string& name)
{
    // open() reports the entry's full inflated size, and one read must deliver all of it.
    uint32_t size = 0;
    const std::unique_ptr<DataStream> stream = files.open(name, &size);
    std::string bytes(size, '\0');
    EXPECT_EQ(stream->read(bytes.data(), int(size)), int(size));
    return bytes;
}

// One directory record with its name field as given (scrambled or not).
std::string record(const std::string& field, uint32_t offset, uint32_t size, uint32_t storedSize)
{
    std::string bytes = field;
    // Pads a short name with zeros to the field's 80 bytes. A name of 80 bytes fills the field and
    // leaves no terminating zero, which one of the damaged archives relies on.
    bytes.resize(WADDISKENTRY_FILENAME_BYTESIZE, '\0');
    // The three numbers follow in little-endian order, lowest byte first, which makes 80 + 12 = 92
    // bytes.
    for (const uint32_t value : {offset, size, storedSize})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char(value >> shift));
    return bytes;
}

std::string header(uint32_t version, uint32_t count)
{
    // Builds a record with the version and count in its last two numbers, then cuts off the name
    // field and the offset, which leaves the header's 8 bytes.
    return record("", 0, version, count).substr(WADDISKENTRY_FILENAME_BYTESIZE + 4);
}

std::string deflated(const std::string& text)
{
    // The size goes in as the room available and comes back as the length written, so the buffer
    // is cut to it afterwards.
    uLongf size = compressBound(uLong(text.size()));
    std::string bytes(size, '\0');
    compress2(reinterpret_cast<Bytef*>(bytes.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), 9);
    bytes.resize(size);
    return bytes;
}

class FileManagerTest : public FileTestFolder {
protected:
    // Writes the entries to an archive in the test's folder and returns its path for useWad(). A
    // second call with the same name replaces the file, which the mounting test uses.
    std::u16string pack(const std::string& name, std::vector<std::pair<std::u16string, std::string>> entries,
                        bool compress)
    {
        WadWriter writer;
        for (auto& [entryName, bytes] : entries)
            writer.add(entryName, bytesOf(bytes));
        EXPECT_TRUE(writer.write(widePath(name), compress)) << wideToUtf8(writer.getError());
        return widePath(name);
    }

    FileManager files;
};

TEST_F(FileManagerTest, PackedArchiveHasItsLayoutAndMountsBack)
{
    const std::string text(3000, 'k');
    const std::string random = noise(37);
    const std::u16string archive =
        pack("test.dat", {{u"gfx/text.txt", text}, {u"sfx/noise.ogg", random}, {u"gfx/caf\u00e9.ini", "x=1"}}, true);
    const std::string bytes = readFileBytes(wideToUtf8(archive));

    ASSERT_EQ(u32At(bytes, 0), 2u);
    ASSERT_EQ(u32At(bytes, 4), 3u);
    // 8 + 3 * 92 = 284: four zero bytes align the first data to 288.
    EXPECT_EQ(bytes.substr(284, 4), std::string(4, '\0'));
    const char* names[] = {"gfx/text.txt", "sfx/noise.ogg", "gfx/caf\xC3\xA9.ini"};
    // Follows the end of the previous entry's data; the first entry has to start right at 288.
    uint32_t expectedOffset = 288;
    for (size_t i = 0; i < 3; ++i) {
        const std::string entry = bytes.substr(8 + 92 * i, 92);
        // A set top bit in the first byte marks the name as scrambled; a plain ASCII name starts
        // below 0x80.
        EXPECT_NE(uint8_t(entry[0]) & 0x80, 0) << "names are scrambled";
        EXPECT_EQ(entry.find(names[i]), std::string::npos);
        uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE];
        std::copy(entry.begin(), entry.begin() + 80, field);
        unscrambleWadName(field);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), names[i]);
        const uint32_t offset = u32At(entry, 80);
        const uint32_t storedSize = u32At(entry, 88);
        // Rounds up to a multiple of 8: the noise takes 37 bytes, so the next entry starts 40
        // bytes after it, and the 3 bytes between must be zero.
        EXPECT_EQ(offset, (expectedOffset + 7) / 8 * 8);
        EXPECT_EQ(bytes.substr(expectedOffset, offset - expectedOffset), std::string(offset - expectedOffset, '\0'));
        expectedOffset = offset + storedSize;
    }
    // The file ends with the last entry's data, without padding after it.
    EXPECT_EQ(bytes.size(), expectedOffset);
    EXPECT_LT(u32At(bytes, 8 + 88), 3000u) << "text is stored deflated";
    // The second record starts at 8 + 92 = 100, and its stored size lies 88 bytes into it.
    EXPECT_EQ(u32At(bytes, 100 + 88), 37u) << "noise is stored plain";

    files.useWad(archive);
    EXPECT_EQ(readEntry(files, u"gfx/text.txt"), text);
    EXPECT_EQ(readEntry(files, u"sfx/noise.ogg"), random);
    EXPECT_EQ(readEntry(files, u"gfx/caf\u00e9.ini"), "x=1");
    EXPECT_TRUE(files.fileExists(archive)) << "the mount marker";
    // Names must match exactly: a backslash, another case or a missing folder finds nothing.
    for (const char16_t* other : {u"gfx\\text.txt", u"GFX/text.txt", u"text.txt"})
        EXPECT_FALSE(files.fileExists(other)) << wideToUtf8(other);
}

TEST_F(FileManagerTest, OneEntryStartsAt104AndAnUncompressedArchiveStoresPlain)
{
    const std::u16string archive = pack("one.dat", {{u"a", std::string(500, 'a')}}, false);
    const std::string bytes = readFileBytes(wideToUtf8(archive));
    // The single record ends at 8 + 92 = 100, so the data moves up to 104. Its offset, size and
    // stored size are at 88, 92 and 96, and equal sizes mean that it is stored plain.
    EXPECT_EQ(u32At(bytes, 88), 104u);
    EXPECT_EQ(u32At(bytes, 92), 500u);
    EXPECT_EQ(u32At(bytes, 96), 500u);
    EXPECT_EQ(bytes.substr(100, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.size(), 604u);
    files.useWad(archive);
    EXPECT_EQ(readEntry(files, u"a"), std::string(500, 'a'));
}

TEST_F(FileManagerTest, CompressionIsKeptOnlyWhenItSavesMoreThanTwoPercent)
{
    // Noise followed by zeros: 80 zeros save about 1 percent, 200 about 6.
    const std::string slight = noise(2000) + std::string(80, '\0');
    // Enough zeros to pass the limit: the stored size must fall below 0.98 * 2200 = 2156 bytes.
    const std::string clear = noise(2000) + std::string(200, '\0');
    uLongf deflatedSize = compressBound(uLong(slight.size()));
    std::vector<Bytef> deflated(deflatedSize);
    compress2(deflated.data(), &deflatedSize, reinterpret_cast<const Bytef*>(slight.data()), uLong(slight.size()), 9);
    // Makes sure that deflate does gain a little here, so that the plain size of 2080 found below
    // comes from the two percent rule and not from data that cannot shrink.
    ASSERT_LT(deflatedSize, slight.size()) << "the slight case does shrink";

    const std::u16string archive = pack("rule.dat", {{u"slight", slight}, {u"clear", clear}}, true);
    const std::string bytes = readFileBytes(wideToUtf8(archive));
    EXPECT_EQ(u32At(bytes, 8 + 88), 2080u);
    EXPECT_LT(u32At(bytes, 100 + 88), 0.98 * 2200);
    files.useWad(archive);
    EXPECT_EQ(readEntry(files, u"slight"), slight);
    EXPECT_EQ(readEntry(files, u"clear"), clear);
}

TEST_F(FileManagerTest, TheArchiveMountedFirstWinsAndMountingAgainDoesNothing)
{
    const std::u16string first = pack("first.dat", {{u"same.txt", "first"}}, false);
    const std::u16string second = pack("second.dat", {{u"same.txt", "second"}, {u"own.txt", "own"}}, true);
    files.useWad(first);
    files.useWad(second);
    EXPECT_EQ(readEntry(files, u"same.txt"), "first");
    EXPECT_EQ(readEntry(files, u"own.txt"), "own");
    // Replaces the file on disk under the path that is already mounted.
    pack("first.dat", {{u"new.txt", "new"}}, false);
    files.useWad(first);
    EXPECT_FALSE(files.fileExists(u"new.txt")) << "already mounted: the file is not read again";
}

TEST_F(FileManagerTest, ANameFieldBelow0x80IsReadUnscrambled)
{
    // The p of plain.txt is 0x70, so the field is taken as it stands. The header and record end at
    // 100, and four zeros bring the data to 104.
    writeBytes(path("plain.dat"), header(2, 1) + record("plain.txt", 104, 5, 5) + std::string(4, '\0') + "hello");
    files.useWad(widePath("plain.dat"));
    EXPECT_EQ(readEntry(files, u"plain.txt"), "hello");
}

// The archives are the program's own data: one it cannot read through ends
// the program, never a part of it.
TEST_F(FileManagerTest, ADamagedArchiveStopsTheProgramAsItIsMounted)
{
    const std::string name = "entry.txt";
    // The messages are regular expressions, hence the escaped dots. The wrapping offset gives
    // 0xFFFFFFF0 + 0x20 = 0x10 in 32 bits, which would look like a place inside the file, so the
    // end has to be computed in a wider type. The impossible inflation has its 8 stored bytes
    // fully inside the file and fails by its claimed size alone.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "is damaged: it has no header\\."},
        {"cut-off header", header(2, 0).substr(0, 6), "is damaged: it has no header\\."},
        {"version 1", header(1, 0), "Statement: dwadVersion == WAD_VERSION"},
        {"directory past the end", header(2, 2) + record(name, 200, 1, 1),
         "its directory of 2 entries runs past the end of the file\\."},
        {"count near 2^32", header(2, 0xFFFFFFFF) + record(name, 0, 0, 0), "runs past the end of the file\\."},
        {"name without end", header(2, 1) + record(std::string(80, 'a'), 100, 0, 0),
         "the name of entry 0 has no end\\."},
        {"data past the end", header(2, 1) + record(name, 104, 10, 10) + std::string(9, 'x'),
         "entry entry.txt runs past the end of the file\\."},
        {"offset wrapping past 2^32", header(2, 1) + record(name, 0xFFFFFFF0, 0x20, 0x20) + std::string(64, 'x'),
         "entry entry.txt runs past the end of the file\\."},
        {"impossible inflation", header(2, 1) + record(name, 100, 0xFFFFFFF0, 8) + std::string(8, 'x'),
         "entry entry.txt claims to inflate to"},
    };
    for (const auto& c : cases) {
        const std::u16string archive = widePath(std::string(c.what) + ".dat");
        writeBytes(wideToUtf8(archive), c.bytes);
        // The child exits while mounting, so the parent's manager has nothing mounted when the
        // next case starts.
        EXPECT_EXIT(files.useWad(archive), ::testing::ExitedWithCode(255), c.message) << c.what;
    }
}

TEST_F(FileManagerTest, ADamagedEntryStopsTheProgramAsItIsOpened)
{
    const std::u16string archive = pack("bad.dat", {{u"text", std::string(2000, 't')}}, true);
    std::string bytes = readFileBytes(wideToUtf8(archive));
    // The data starts at 104. Its first two bytes, the zlib header, stay whole and the rest is
    // inverted; since the directory is untouched, mounting succeeds and the damage shows when the
    // entry is opened.
    for (size_t i = 106; i < bytes.size(); ++i)
        bytes[i] = char(~bytes[i]);
    writeBytes(wideToUtf8(archive), bytes);
    files.useWad(archive);
    EXPECT_EXIT(files.open(u"text"), ::testing::ExitedWithCode(255),
                "Statement: uncompress\\(uncompressedData, &uncompressedSize, compressedData, compressedSize\\) == "
                "Z_OK\n Function: FileManager::openWad");
}

// An archive of one entry at offset 104, its name stored unscrambled.
std::string oneEntryArchive(uint32_t claimedSize, const std::string& stored)
{
    return header(2, 1) + record("entry", 104, claimedSize, uint32_t(stored.size())) + std::string(4, '\0') + stored;
}

// A claim that the stream overshoots stops as a failed inflation, one it
// falls short of as a wrong size.
TEST_F(FileManagerTest, ACompressedEntryMustInflateToExactlyItsClaim)
{
    // 3003 bytes. With a claim of 3004 the inflation succeeds and the size comparison fails; with
    // 3002 the output buffer is too small, so uncompress() itself fails.
    const std::string text = std::string(3000, 'k') + "end";
    const std::string stored = deflated(text);
    const std::string failed = "Statement: uncompress\\(";
    const std::string wrongSize = "Statement: correctUncompressedSize == uncompressedSize";
    const struct {
        const char* what;
        uint32_t claim;
        std::string stored;
        std::string message;
    } cases[] = {
        {"exact", uint32_t(text.size()), stored, ""},
        {"one byte more claimed", uint32_t(text.size() + 1), stored, wrongSize},
        {"one byte less claimed", uint32_t(text.size() - 1), stored, failed},
        {"stream cut short", uint32_t(text.size()), stored.substr(0, stored.size() - 6), failed},
    };
    for (const auto& c : cases) {
        // A fresh manager for each case, because the archives share the name entry and the one
        // mounted first would answer for the rest.
        FileManager reader;
        writeBytes(path(std::string(c.what) + ".dat"), oneEntryArchive(c.claim, c.stored));
        reader.useWad(widePath(std::string(c.what) + ".dat"));
        // An empty message marks the case that must be read back whole.
        if (c.message.empty())
            EXPECT_EQ(readEntry(reader, u"entry"), text) << c.what;
        else
            EXPECT_EXIT(readEntry(reader, u"entry"), ::testing::ExitedWithCode(255), c.message) << c.what;
    }
}

TEST_F(FileManagerTest, TheWriterMeasuresNamesInUtf8Bytes)
{
    // The longest name that fits: 79 bytes and the terminating zero fill the field of 80.
    const std::u16string archive = pack("names.dat", {{std::u16string(79, u'n'), "ok"}}, false);
    const std::string before = readFileBytes(wideToUtf8(archive));
    // 40 UTF-16 units, but 80 bytes of UTF-8: no room for the zero.
    const std::u16string tooLong[] = {std::u16string(40, u'\u00e9'), std::u16string(80, u'n'),
                                      std::u16string(u"a\0b", 3)};
    // The third name holds a zero in its middle, where a reader would take the name to end.
    for (const std::u16string& name : tooLong) {
        WadWriter writer;
        writer.add(name, bytesOf("x"));
        // Aims at the existing archive on purpose: a refused name must leave the old file
        // unchanged, as the comparison after the loop checks.
        EXPECT_FALSE(writer.write(archive, false));
        EXPECT_NE(writer.getError().find(u"name field"), std::u16string::npos);
    }
    EXPECT_EQ(readFileBytes(wideToUtf8(archive)), before);
    files.useWad(archive);
    EXPECT_EQ(readEntry(files, std::u16string(79, u'n')), "ok");
}

TEST_F(FileManagerTest, DiskOverrideReadsTheDiskAndTheHq2xMappingPrefersItsVariants)
{
    // The relative paths below, those of the archives included, are resolved in the test's folder.
    const CurrentFolder inside(folder);
    std::filesystem::create_directories("override.hq2x/gfx");
    writeBytes("disk.txt", "normal");
    writeBytes("override.hq2x/disk.txt", "doubled");
    pack("Kestrov.dat", {{u"wad.txt", "normal archive"}}, false);
    pack("Kestrov.dat.hq2x", {{u"wad.txt", "doubled archive"}}, false);

    files.hq2x = 2;
    // With hq2x at 2 the plain name is mapped to the archive's .hq2x variant, and wadName keeps
    // the name that was really mounted.
    files.useWad(u"Kestrov.dat");
    EXPECT_EQ(files.wadName, u"Kestrov.dat.hq2x");
    EXPECT_EQ(readEntry(files, u"wad.txt"), "doubled archive");
    EXPECT_FALSE(files.fileExists(u"disk.txt"));

    // The override replaces the archives instead of adding to them: wad.txt is no longer found,
    // although its archive is still mounted. While hq2x is 2, a file under override.hq2x comes
    // before the one of the same name outside it.
    files.bDiskOverride = true;
    EXPECT_EQ(readEntry(files, u"disk.txt"), "doubled");
    EXPECT_FALSE(files.fileExists(u"wad.txt"));
    files.hq2x = 1;
    EXPECT_EQ(readEntry(files, u"disk.txt"), "normal");
}

TEST_F(FileManagerTest, ArchiveBuildingModeWritesWhatWasReadFromDisk)
{
    const CurrentFolder inside(folder);
    std::filesystem::create_directories("wad/win");
    std::filesystem::create_directories("gfx");
    writeBytes("gfx/a.tga", "picture");
    writeBytes("font.bin", "glyphs");
    writeBytes("Kestrov.cfg", "settings");
    // A known seed lets the end of the test work out how many random numbers were drawn.
    oxaRandomSeed = 7;
    {
        FileManager building(true);
        // In this mode the path need not exist; its last part names the archive that is written
        // under wad/win.
        building.useWad(u"/opt/game/Kestrov.dat");
        EXPECT_EQ(readEntry(building, u"gfx/a.tga"), "picture");
        // Reading a file twice must record it once; a second record would draw more noise and
        // break the seed check at the end.
        EXPECT_EQ(readEntry(building, u"gfx/a.tga"), "picture");
        building.bDiskOverride = true;
        EXPECT_EQ(readEntry(building, u"Kestrov.cfg"), "settings");
        building.bDiskOverride = false;
        // Starts a second archive, so font.bin lands in Kestrov.dat.1252 and not beside the
        // picture.
        building.useWad(u"/opt/game/Kestrov.dat.1252");
        EXPECT_EQ(readEntry(building, u"font.bin"), "glyphs");
    }
    files.useWad(u"wad/win/Kestrov.dat");
    files.useWad(u"wad/win/Kestrov.dat.1252");
    EXPECT_EQ(readEntry(files, u"gfx/a.tga"), "picture");
    EXPECT_EQ(readEntry(files, u"font.bin"), "glyphs");
    EXPECT_FALSE(files.fileExists(u"Kestrov.cfg")) << "reads under the override are not recorded";

    // The noise under the two names came from the engine's own generator.
    uint32_t seed = 7;
    // One step for each byte of the two name fields, 2 * 80 = 160 in all.
    for (int i = 0; i < 2 * int(WADDISKENTRY_FILENAME_BYTESIZE); ++i)
        seed = seed * 214013u + 2531011u;
    EXPECT_EQ(oxaRandomSeed, seed);
}

TEST_F(FileManagerTest, ArchiveBuildingModeStopsAtANameTooLongForItsField)
{
    const CurrentFolder inside(folder);
    std::filesystem::create_directories("wad/win");
    // 80 bytes, one too many, since the field must also hold the terminating zero.
    const std::string name(WADDISKENTRY_FILENAME_BYTESIZE, 'n');
    writeBytes(name, "x");
    // The whole build runs in the child, because the length is checked at some point between the
    // mount and the manager's end.
    const auto build = [&name] {
        FileManager building(true);
        building.useWad(u"Kestrov.dat");
        readEntry(building, utf8ToWide(name));
    };
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(255),
                "Statement: i->second.filename.length\\(\\) < WADDISKENTRY_FILENAME_BYTESIZE");
}

TEST(MemoryStream, ReadsWhatIsLeftAndNothingPastTheEnd)
{
    MemoryStream stream(bytesOf("abcdef"));
    char out[8] = {};
    EXPECT_EQ(stream.read(out, 4), 4);
    // A request for 8 bytes with 2 left returns the short count and no error.
    EXPECT_EQ(stream.read(out, 8), 2);
    EXPECT_EQ(std::string(out, 2), "ef");
    // Seeking past the end is allowed; reads then return 0 and getData() returns null.
    stream.seek(100);
    EXPECT_EQ(stream.read(out, 8), 0);
    EXPECT_EQ(stream.getData(), nullptr);
}

TEST_F(FileManagerTest, MissingFilesAreFatal)
{
    // Without the override the search covers mounted archives, so the message names a WAD entry
    // and not a disk file.
    EXPECT_EXIT(files.open(u"gfx/none.tga"), ::testing::ExitedWithCode(255),
                "WAD entry gfx/none.tga not found\\.\n Function: FileManager::openWad\\(\\)");
    EXPECT_EXIT(files.verifyFile(u"gfx/none.tga"), ::testing::ExitedWithCode(255),
                "File 'gfx/none.tga' does not exist\\.");
    // From here the same calls go to the disk, and their messages carry the system's error: errno
    // 2 is a missing file.
    files.bDiskOverride = true;
    EXPECT_EXIT(files.open(u"/nonexistent/x"), ::testing::ExitedWithCode(255),
                "Failed to open file '/nonexistent/x' \\(errno 2:No such file or directory, cwd ");
    EXPECT_EXIT(files.useWad(u"/nonexistent/Kestrov.dat"), ::testing::ExitedWithCode(255), "Failed to open file");
    EXPECT_EXIT(files.verifyFile(u"/nonexistent/x"), ::testing::ExitedWithCode(255),
                "File /nonexistent/x verification failed \\(errno 2:");
}

}  // namespace
