/*
 * Checks that a fixed-size record survives being packed to disk and read back, and that altered,
 * renamed or cut-off files are refused. The fixture writes one good file before each test. The
 * tests then change its bytes on disk or in memory and read through FileManager, or hand the bytes
 * straight to PackedFile::unpack. Where a later check is to be reached, they recompute the keyed
 * digest so that verification passes first. Further tests cover replacement through a temporary
 * file and zero-padded text fields of fixed width.
 */
#include "engine/base/PackedFile.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/FileManager.h"
#include "engine/base/FileTestFolder.h"
#include "engine/base/FixedString.h"
#include "engine/base/Md5.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// A record of the kind the game keeps in packed files.
struct Record {
    // Ten 4-byte scores and 32 characters make 72 bytes with no padding, which is what lets whole
    // records be compared as raw memory.
    int32_t score[10];
    char name[32];
};

Record sampleRecord()
{
    // Zeroing matters because snprintf fills just the first six bytes of the name; the rest would
    // otherwise hold indeterminate bytes and spoil the comparison.
    Record record{};
    for (int i = 0; i < 10; ++i)
        record.score[i] = 1000 * i + 7;
    std::snprintf(record.name, sizeof record.name, "%s", "pilot");
    return record;
}

bool sameRecord(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PackedFileTest : public FileTestFolder {
protected:
    void SetUp() override
    {
        FileTestFolder::SetUp();
        folderName = utf8ToWide(folder.string());
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the
        // file being there.
        ASSERT_TRUE(files.writePackedFile(&written, sizeof written, folderName, u"hiscore.dat", u"key one"));
    }

    // Reads into a record that a failed read must leave as it was.
    bool readBack(const std::u16string& fileName = u"hiscore.dat", const std::u16string& key = u"key one")
    {
        read = Record{};
        // The -1 makes the record differ from a zeroed one, so a failed read that clears its
        // target is noticed too.
        read.score[0] = -1;
        const Record untouched = read;
        const bool ok = files.readPackedFile(&read, sizeof read, folderName, fileName, key);
        EXPECT_TRUE(ok || sameRecord(read, untouched)) << "a failed read leaves the record untouched";
        return ok;
    }

    std::string fileBytes() { return readFileBytes(path("hiscore.dat")); }

    FileManager files;
    std::u16string folderName;
    const Record written = sampleRecord();
    Record read{};
};

TEST_F(PackedFileTest, WritesTheHeaderAndReadsBack)
{
    const std::string bytes = fileBytes();
    // Must be fatal, since the reads up to byte 68 below need the bytes to exist.
    ASSERT_GT(bytes.size(), 68u);
    EXPECT_EQ(bytes.substr(0, 32), std::string("Kestrov") + std::string(25, '\0'));
    EXPECT_EQ(bytes.substr(32, 16), std::string("4.22") + std::string(12, '\0'));
    EXPECT_EQ(u32At(bytes, 64), sizeof(Record));
    EXPECT_EQ(bytes[68], '\x78') << "a zlib stream follows";
    uint8_t digest[16];
    // The digest covers everything from byte 64 on, the size field and the zlib stream, and is
    // keyed with a number derived from the file name and key.
    md5DigestKeyed(digest, packedFileIntegrity(u"hiscore.dat", u"key one"), bytes.data() + 64, bytes.size() - 64);
    EXPECT_EQ(bytes.substr(48, 16), std::string(reinterpret_cast<char*>(digest), 16));
    EXPECT_FALSE(std::filesystem::exists(path("hiscore.dat.tmp")));

    ASSERT_TRUE(readBack());
    EXPECT_TRUE(sameRecord(read, written));
}

TEST_F(PackedFileTest, OnlyTheNameAndVersionFieldsMayChange)
{
    const std::string original = fileBytes();
    const size_t last = original.size() - 1;
    // The offsets sit at the edges of the header fields: name 0 to 31, version 32 to 47, digest 48
    // to 63, size 64 to 67. Byte 70 and the last byte lie in the stream. The digest does not cover
    // name and version, so changes there still read.
    const struct {
        size_t offset;
        bool reads;
    } cases[] = {{0, true}, {31, true}, {32, true}, {47, true},        {48, false},
                 {63, false}, {64, false}, {67, false}, {70, false}, {last, false}};
    for (const auto& c : cases) {
        std::string bytes = original;
        // Flipping one bit guarantees a different byte, whatever value was there.
        bytes[c.offset] = char(bytes[c.offset] ^ 0x01);
        writeBytes(path("hiscore.dat"), bytes);
        EXPECT_EQ(readBack(), c.reads) << "byte " << c.offset;
        if (c.reads) {
            EXPECT_TRUE(sameRecord(read, written));
        }
    }
}

TEST_F(PackedFileTest, AFileVerifiesOnlyUnderItsOwnNameKeyAndSize)
{
    EXPECT_FALSE(readBack(u"hiscore.dat", u"key two"));
    EXPECT_FALSE(readBack(u"hiscore.dat", u"key on"));
    // The copy has identical bytes, so the refusal can come from nothing but the name that goes
    // into the integrity number.
    std::filesystem::copy_file(path("hiscore.dat"), path("profile.dat"));
    EXPECT_FALSE(readBack(u"profile.dat", u"key one"));

    Record smaller[1];
    // Asks for 68 bytes where the file declares 72.
    EXPECT_FALSE(files.readPackedFile(smaller, sizeof(Record) - 4, folderName, u"hiscore.dat", u"key one"));
    EXPECT_FALSE(readBack(u"missing.dat"));
}

TEST_F(PackedFileTest, ShortAndOverlongFilesFail)
{
    const std::string bytes = fileBytes();
    // Exactly the name, version and digest, with no size field or stream.
    writeBytes(path("hiscore.dat"), bytes.substr(0, 64));
    EXPECT_FALSE(readBack());
    writeBytes(path("hiscore.dat"), bytes.substr(0, bytes.size() - 1));
    EXPECT_FALSE(readBack());
    // The zlib stream is still complete here, and an inflater would stop at its end without
    // noticing the added mebibyte.
    writeBytes(path("hiscore.dat"), bytes + std::string(1 << 20, '\0'));
    EXPECT_FALSE(readBack());

    // 65 to 67 bytes whose digest matches: too short for the size field.
    const uint32_t integrity = packedFileIntegrity(u"hiscore.dat", u"key one");
    for (size_t payload = 1; payload <= 3; ++payload) {
        // Keeps the name and version, leaves 16 bytes for the digest and adds one to three payload
        // bytes. The expected size of 5 is what a single 0x05 byte would give if the absent bytes
        // were taken as zero in little-endian order.
        std::string file = bytes.substr(0, 48) + std::string(16, '\0') + std::string(payload, '\x05');
        md5DigestKeyed(reinterpret_cast<uint8_t*>(file.data()) + 48, integrity, file.data() + 64, payload);
        PackedFile packed;
        EXPECT_FALSE(packed.unpack(reinterpret_cast<const uint8_t*>(file.data()), file.size(), integrity, 5));
    }
}

TEST_F(PackedFileTest, ADeclaredSizeOtherThanTheExpectedOneIsRefusedBeforeInflating)
{
    // A file that verifies but claims 4 GiB of data.
    const uint32_t integrity = packedFileIntegrity(u"hiscore.dat", u"key one");
    std::string file = fileBytes();
    file[64] = file[65] = file[66] = file[67] = '\xFF';
    // Signing again after the edit gets the file past the digest check, so it is the size
    // comparison that has to refuse it.
    md5DigestKeyed(reinterpret_cast<uint8_t*>(file.data()) + 48, integrity, file.data() + 64, file.size() - 64);
    PackedFile packed;
    EXPECT_FALSE(packed.unpack(reinterpret_cast<const uint8_t*>(file.data()), file.size(), integrity, sizeof(Record)));
    // No output was kept, which shows the refusal came without inflated data.
    EXPECT_TRUE(packed.getData().empty());
}

TEST_F(PackedFileTest, AFailedWriteLeavesTheOldFileIntact)
{
    const std::string before = fileBytes();
    // A crash during an earlier write left a cut-off temporary file, and now
    // the temporary file cannot be created at all.
    std::filesystem::create_directory(path("hiscore.dat.tmp"));
    Record changed = written;
    changed.score[0] = 99;
    // A directory occupies the temporary name, so the write fails before it can touch the real
    // file.
    EXPECT_FALSE(files.writePackedFile(&changed, sizeof changed, folderName, u"hiscore.dat", u"key one"));
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(readBack());
    EXPECT_TRUE(sameRecord(read, written));

    std::filesystem::remove(path("hiscore.dat.tmp"));
    // A stale temporary file of 30 bytes must be overwritten, not appended to and not treated as
    // an obstacle.
    writeBytes(path("hiscore.dat.tmp"), before.substr(0, 30));
    ASSERT_TRUE(files.writePackedFile(&changed, sizeof changed, folderName, u"hiscore.dat", u"key one"));
    ASSERT_TRUE(readBack());
    EXPECT_TRUE(sameRecord(read, changed));
    EXPECT_FALSE(files.writePackedFile(&changed, sizeof changed, u"/nonexistent", u"hiscore.dat", u"key one"));
}

TEST_F(PackedFileTest, AWriteInterruptedMidwayLeavesTheOldFile)
{
    const std::string before = fileBytes();
    const auto dieWhileWriting = [this] {
        writeFileAtomically(widePath("hiscore.dat"), [](FileStream& out) {
            out.write("partial", 7);
            // Pushes the seven bytes out first, because _Exit does not flush open streams.
            out.flush();
            std::_Exit(3);
            // Not reached, but it gives the lambda the bool result that the writer callback needs.
            return true;
        });
    };
    // The statement runs in a child process, so _Exit ends the child while the parent goes on to
    // inspect the folder.
    EXPECT_EXIT(dieWhileWriting(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(readBack());

    std::u16string reason;
    // A callback that returns false abandons the write: the old file stays, the reason is filled
    // in and the temporary file is removed, including what the killed child may have left.
    EXPECT_FALSE(writeFileAtomically(
        widePath("hiscore.dat"),
        [](FileStream& out) {
            out.write("x", 1);
            return false;
        },
        &reason));
    EXPECT_NE(reason.find(u"Could not write"), std::u16string::npos);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_FALSE(std::filesystem::exists(path("hiscore.dat.tmp")));
}

TEST_F(PackedFileTest, SizeZeroTouchesNoFile)
{
    // Writing nothing counts as success although no file appears, and reading nothing back
    // succeeds without the file and with a null target.
    EXPECT_TRUE(files.writePackedFile(&written, 0, folderName, u"empty.dat", u"key one"));
    EXPECT_FALSE(std::filesystem::exists(path("empty.dat")));
    EXPECT_TRUE(files.readPackedFile(nullptr, 0, folderName, u"empty.dat", u"key one"));
    PackedFile packed;
    // PackedFile itself is stricter: it refuses an empty input, and save then has nothing to
    // write.
    EXPECT_FALSE(packed.pack(&written, 0, 1));
    EXPECT_FALSE(packed.save(widePath("empty.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("empty.dat")));
}

TEST(FixedString, CutsAtAWholeCharacterAndEndsWithZero)
{
    const struct {
        std::u16string text;
        std::string field;
    } cases[] = {
        {u"Kestrov", "Kestrov"},
        {u"abcdefghijklmno", "abcdefghijklmno"},
        {u"abcdefghijklmnop", "abcdefghijklmno"},
        {u"abcdefghijklm\u00e9", "abcdefghijklm\xC3\xA9"},
        {u"abcdefghijklmn\u00e9", "abcdefghijklmn"},
        {u"abcdefghijklm\u20ac", "abcdefghijklm"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        const FixedString16 field(c.text);
        // Takes all 16 raw bytes, so the zero padding is compared as well as the text.
        const std::string bytes(reinterpret_cast<const char*>(field.data()), FixedString16::SIZE);
        EXPECT_EQ(bytes, c.field + std::string(16 - c.field.size(), '\0')) << c.field;
    }
    EXPECT_EQ(FixedString32(u"Caf\u00e9").retrieve(), u"Caf\u00e9");
    FixedString16 full;
    // With no closing zero in the field, retrieve must stop at its width.
    std::fill(full.data(), full.data() + 16, uint8_t('a'));
    EXPECT_EQ(full.retrieve(), std::u16string(16, u'a'));
}

}  // namespace
