/*
 * Parses INI text from memory, disk and an archive, and checks lookups, typed values and the bytes
 * that save writes. Values are held as text under a section and a key, and the typed getters
 * convert that text on each read. A getter ends the program when its key is missing, so callers
 * ask hasKey first and store a default.
 */
#include "engine/base/MemoryIniFile.h"

#include "engine/base/FileManager.h"
#include "engine/base/FileTestFolder.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/WadWriter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The block is gone once this returns, so the parsed object has to stand without it.
MemoryIniFile parse(const std::string& bytes)
{
    MemoryBuffer block;
    block.append(bytes.data(), uint32_t(bytes.size()));
    return MemoryIniFile(block);
}

class MemoryIniFileTest : public FileTestFolder {
protected:
    void SetUp() override
    {
        FileTestFolder::SetUp();
        // Makes the file manager read from disk; the archive test turns this off again.
        files.bDiskOverride = true;
    }

    FileManager files;
};

TEST(MemoryIniFile, ParsesTheFormatAsItStands)
{
    // Blanks are trimmed at the ends of a line but kept around the equals sign, so "key = value"
    // has the key "key " with its trailing space. The split is at the first equals sign, which
    // leaves a=b as the value of url. A bare LF ends a line as well as CR LF does.
    MemoryIniFile ini = parse("top=level\r\n"
                              "[Oxa]\r\n"
                              "  debugLevel=3  \r\n"
                              "debugLevel=4\r\n"
                              "key = value\r\n"
                              "url=a=b\n"
                              "; comment\r\n"
                              "plain=1\r\n"
                              "\t\r\n"
                              "[Oxa]\r\n"
                              "later=5\r\n"
                              "x\r\n"
                              "single=6");
    EXPECT_EQ(ini.getString(u"", u"top"), u"level");
    EXPECT_EQ(ini.getInt(u"Oxa", u"debugLevel"), 3) << "the first value of a key stays";
    EXPECT_EQ(ini.getString(u"Oxa", u"key "), u" value");
    EXPECT_FALSE(ini.hasKey(u"Oxa", u"key"));
    EXPECT_EQ(ini.getString(u"Oxa", u"url"), u"a=b");
    // The first and last characters are dropped as if they were brackets, so "; comment" opens the
    // section " commen" and the line after it lands there.
    EXPECT_EQ(ini.getString(u" commen", u"plain"), u"1") << "a line without '=' names a section";
    EXPECT_EQ(ini.getString(u"Oxa", u"later"), u"5") << "a section named twice goes on";
    EXPECT_EQ(ini.getString(u"", u"single"), u"6") << "a one-character line names the empty section";
    EXPECT_FALSE(ini.hasKey(u"oxa", u"later"));

    // Unlike a repeated key in the parsed text, setString replaces the value already held.
    ini.setString(u"Oxa", u"debugLevel", u"9");
    EXPECT_EQ(ini.getInt(u"Oxa", u"debugLevel"), 9);
    ini.removeKey(u"Oxa", u"debugLevel");
    EXPECT_FALSE(ini.hasKey(u"Oxa", u"debugLevel"));
}

TEST(MemoryIniFile, TypedValuesFollowTheirTextForms)
{
    MemoryIniFile ini = parse("");
    ini.setDouble(u"S", u"d", 0.2);
    EXPECT_EQ(ini.getString(u"S", u"d"), u"0.20000000");
    ini.setDouble(u"S", u"d", -1234.5);
    EXPECT_EQ(ini.getString(u"S", u"d"), u"-1234.50000000");
    ini.setBool(true, u"S", u"b");
    EXPECT_EQ(ini.getString(u"S", u"b"), u"Yes");
    ini.setBool(false, u"S", u"b");
    EXPECT_EQ(ini.getString(u"S", u"b"), u"No");
    ini.setInt(-42, u"S", u"i");
    EXPECT_EQ(ini.getString(u"S", u"i"), u"-42");

    // Each text is read as all three types. Only a capital Y makes these true. Numbers are taken
    // from the front, so 12abc gives 12, and an integer out of range stops at INT_MAX or INT_MIN
    // while the double keeps the full value.
    const struct {
        std::u16string value;
        bool asBool;
        int asInt;
        double asDouble;
    } cases[] = {
        {u"Yes", true, 0, 0},          {u"Y", true, 0, 0},        {u"yes", false, 0, 0},
        {u"No", false, 0, 0},          {u"", false, 0, 0},        {u"12abc", false, 12, 12},
        {u" -7", false, -7, -7},       {u"0.25", false, 0, 0.25}, {u"99999999999", false, INT_MAX, 99999999999.0},
        {u"-99999999999", false, INT_MIN, -99999999999.0},
    };
    for (const auto& c : cases) {
        ini.setString(u"T", u"k", c.value);
        EXPECT_EQ(ini.getBool(u"T", u"k"), c.asBool) << wideToUtf8(c.value);
        EXPECT_EQ(ini.getInt(u"T", u"k"), c.asInt) << wideToUtf8(c.value);
        EXPECT_EQ(ini.getDouble(u"T", u"k"), c.asDouble) << wideToUtf8(c.value);
    }
}

TEST_F(MemoryIniFileTest, MissingKeysTakeTheirDefaultsAndAreWrittenBack)
{
    writeBytes(path("Kestrov.cfg"), "\xEF\xBB\xBF[Oxa]\r\ndebugLevel=3\r\n");
    {
        MemoryIniFile ini(files, widePath("Kestrov.cfg"));
        // Stores the fallback before reading, because getInt on a missing key is fatal. The stored
        // default is then part of what save writes.
        const auto readInt = [&ini](const std::u16string& key, int fallback) {
            if (!ini.hasKey(u"Oxa", key))
                ini.setInt(fallback, u"Oxa", key);
            return ini.getInt(u"Oxa", key);
        };
        EXPECT_EQ(readInt(u"debugLevel", 0), 3);
        EXPECT_EQ(readInt(u"defaultLanguage", -2), -2);
        if (!ini.hasKey(u"Oxa", u"bTickWhilePaused"))
            ini.setBool(false, u"Oxa", u"bTickWhilePaused");
        EXPECT_FALSE(ini.getBool(u"Oxa", u"bTickWhilePaused"));
        // Merely asking about a section creates it, which is why an empty [OxaAudio] appears in
        // the saved file below.
        EXPECT_FALSE(ini.hasKey(u"OxaAudio", u"volume"));
        ASSERT_TRUE(ini.save());
    }
    // Keys are saved in sorted order, not in the order they were set: bTickWhilePaused was added
    // last and comes first. The default for debugLevel was not used, since the file already held
    // 3.
    EXPECT_EQ(readFileBytes(path("Kestrov.cfg")), "\xEF\xBB\xBF[Oxa]\r\nbTickWhilePaused=No\r\ndebugLevel=3\r\n"
                                                  "defaultLanguage=-2\r\n\r\n[OxaAudio]\r\n\r\n");
    // No temporary file may remain beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(path("Kestrov.cfg.tmp")));
}

TEST_F(MemoryIniFileTest, AMissingFileStartsEmptyAndKeysBeforeAnySectionSaveUnderEmptyBrackets)
{
    MemoryIniFile ini(files, widePath("new.cfg"));
    EXPECT_FALSE(ini.hasKey(u"Oxa", u"debugLevel"));
    ini.setString(u"", u"loose", u"1");
    ASSERT_TRUE(ini.save());
    // The lookup of debugLevel left an empty [Oxa] behind, and the unnamed section sorts before
    // it.
    EXPECT_EQ(readFileBytes(path("new.cfg")), "\xEF\xBB\xBF[]\r\nloose=1\r\n\r\n[Oxa]\r\n\r\n");

    MemoryIniFile unwritable(files, u"/nonexistent/folder/x.cfg");
    EXPECT_FALSE(unwritable.save());
    EXPECT_FALSE(parse("a=b").save()) << "a block has no file to go to";
}

TEST_F(MemoryIniFileTest, Utf16AndUtf8FilesReadAlike)
{
    const std::u16string text = u"[Gr\u00fc\u00dfe]\r\nname=\u20ac caf\u00e9\r\n";
    std::string utf16 = "\xFF\xFE";
    // Low byte first, as the FF FE mark announces: U+20AC becomes AC 20.
    for (const char16_t unit : text) {
        utf16.push_back(char(unit & 0xFF));
        utf16.push_back(char(unit >> 8));
    }
    writeBytes(path("utf16.cfg"), utf16);
    writeBytes(path("utf8.cfg"), "\xEF\xBB\xBF" + wideToUtf8(text));
    writeBytes(path("nomark.cfg"), wideToUtf8(text));
    for (const char* name : {"utf16.cfg", "utf8.cfg", "nomark.cfg"}) {
        MemoryIniFile ini(files, widePath(name));
        EXPECT_EQ(ini.getString(u"Gr\u00fc\u00dfe", u"name"), u"\u20ac caf\u00e9") << name;
    }
}

TEST_F(MemoryIniFileTest, ReadsFromAnArchiveUnlessTheDiskIsAskedFor)
{
    WadWriter writer;
    const std::string skin = "[Skin 0]\r\nleft=4\r\n";
    writer.add(u"gfx/ship.tga.ini", std::vector<uint8_t>(skin.begin(), skin.end()));
    ASSERT_TRUE(writer.write(widePath("data.dat"), false));
    files.bDiskOverride = false;
    files.useWad(widePath("data.dat"));
    // The name exists only inside the archive, so the value 4 shows where the text came from.
    EXPECT_EQ(MemoryIniFile(files, u"gfx/ship.tga.ini").getInt(u"Skin 0", u"left"), 4);
    // A name the archive lacks gives an empty object, as a missing file on disk does.
    EXPECT_FALSE(MemoryIniFile(files, u"gfx/none.ini").hasKey(u"Skin 0", u"left"));
}

TEST(MemoryIniFileDeathTest, AMissingKeyIsFatal)
{
    // The message names getString although getInt was called, because the typed getter fetches its
    // text there and the missing key is noticed at that point.
    EXPECT_EXIT(parse("[Graphics]\r\nhq2x=1\r\n").getInt(u"Graphics", u"ditherDepth"),
                ::testing::ExitedWithCode(255),
                "Key 'ditherDepth' could not be found in section 'Graphics'\\.\n"
                " Function: MemoryIniFile::getString\\(\\)");
}

}  // namespace
