/*
 * Writes text through one FileStream, checks the raw bytes on disk, then reads them back through a
 * second stream. A path that cannot be opened is tried in both modes.
 */
#include "engine/base/FileStream.h"

#include "engine/base/StringUtil.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(FileStream, WritesLinesAsUtf8WithCrLf)
{
    const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/lines.txt";
    {
        FileStream out(utf8ToWide(path), FileStream::MODE_WRITE);
        ASSERT_TRUE(out.isOpen());
        out.writeLine(u"caf\u00e9");
        out.writeLine(u"\u20ac");
    }
    EXPECT_EQ(readFileBytes(path), "caf\xC3\xA9\r\n\xE2\x82\xAC\r\n");

    FileStream in(utf8ToWide(path), FileStream::MODE_READ);
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.getSize(), 12u);
    char bytes[16] = {};
    // The first line takes 7 bytes: c, a and f, two for U+00E9, then CR LF. Seeking past it leaves
    // 5 of the 12, so a request for 16 returns 5.
    in.seek(7);
    EXPECT_EQ(in.read(bytes, 16), 5);
    EXPECT_EQ(std::string(bytes, 5), "\xE2\x82\xAC\r\n");
    EXPECT_EQ(in.getData(), nullptr);
}

TEST(FileStream, AStreamThatDidNotOpenReadsMinusOneAndWritesNothing)
{
    FileStream missing(u"/nonexistent/folder/file", FileStream::MODE_READ);
    EXPECT_FALSE(missing.isOpen());
    char byte;
    EXPECT_EQ(missing.read(&byte, 1), -1);
    EXPECT_EQ(missing.getSize(), 0u);

    FileStream unwritable(u"/nonexistent/folder/file", FileStream::MODE_WRITE);
    EXPECT_FALSE(unwritable.isOpen());
    unwritable.writeLine(u"lost");
    EXPECT_FALSE(unwritable.write("x", 1));
}

}  // namespace
