/*
 * Exercises the helpers that ask the system about the program, its folders, its command line and
 * the user's language. Several of them depend on process-wide state, namely environment variables
 * and the kept command line, so the tests set that state before each query. File results are
 * checked on the disk with stat or by reading the bytes back.
 */
#include "engine/base/SystemUtil.h"

#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

TEST(SystemUtil, VersionAndTimestampTexts)
{
    EXPECT_EQ(getVersionString(), u"Kestrov v4.22.n 32bit ");
    EXPECT_EQ(getPlatformName(), u"WIN");
    EXPECT_EQ(formatTimestamp(0), u"1970-01-01 00.00.00");
    // The fixed expected text means the time is given in UTC, whatever the local time zone.
    EXPECT_EQ(formatTimestamp(1367688605), u"2013-05-04 17.30.05");
}

TEST(SystemUtil, CommandLineParametersMatchExactly)
{
    char program[] = "/opt/games/Kestrov";
    char safe[] = "-safe";
    char other[] = "caf\xC3\xA9";
    char* argv[] = {program, safe, other};
    keepCommandLine(3, argv);
    EXPECT_TRUE(hasCommandLineParameter(u"-safe"));
    EXPECT_FALSE(hasCommandLineParameter(u"-SAFE"));
    EXPECT_FALSE(hasCommandLineParameter(u"-saf"));
    EXPECT_TRUE(hasCommandLineParameter(u"caf\u00e9"));
    // A second call replaces what was kept: with a count of 1 just the program name is left, and
    // -safe is gone.
    keepCommandLine(1, argv);
    EXPECT_FALSE(hasCommandLineParameter(u"-safe"));
}

TEST(SystemUtil, UserFolderIsCreatedPrivateToTheUser)
{
    const std::u16string folder = getUserDataFolder();
    EXPECT_EQ(wideToUtf8(folder), testUserFolder());
    EXPECT_EQ(getUserFolder(), folder);
    // Every level is checked, since the folders above the last one must be closed to other users
    // as well.
    for (const std::string level : {"/Tessamo", "/Tessamo/Kestrov", "/Tessamo/Kestrov/4.22"}) {
        struct stat info {};
        ASSERT_EQ(stat((std::getenv("XDG_DATA_HOME") + level).c_str(), &info), 0) << level;
        // The mask strips the file type bits and leaves the permissions.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << level;
    }
    EXPECT_EQ(getCrashLogPath(), folder + u"crash.Kestrov.log");
}

TEST(SystemUtil, DataFolderFallsBackToHome)
{
    // Copied into a string because changing the environment may invalidate the pointer from
    // getenv.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    const std::string home = saved + "/home";
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(wideToUtf8(getCommonAppDataFolder()), home + "/.local/share");
    struct stat info {};
    // Not fatal on purpose of the lines below: a failure must still let them restore the variables
    // for later tests.
    EXPECT_EQ(stat((home + "/.local/share").c_str(), &info), 0);
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

TEST(SystemUtil, FilesAndFolders)
{
    const std::u16string folder = getUserDataFolder();
    // The folder exists, but a directory does not count as a file.
    EXPECT_FALSE(fileExists(folder));
    EXPECT_FALSE(fileExists(folder + u"missing"));
    // A missing source must not leave an empty target behind.
    copyFile(folder + u"missing", folder + u"copy");
    EXPECT_FALSE(fileExists(folder + u"copy"));

    const std::u16string path = folder + u"present";
    {
        FILE* file = std::fopen(wideToUtf8(path).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("bytes", file);
        // Closing flushes the bytes, which the copy below depends on.
        std::fclose(file);
    }
    EXPECT_TRUE(fileExists(path));
    copyFile(path, folder + u"copy");
    EXPECT_EQ(readFileBytes(wideToUtf8(folder + u"copy")), "bytes");

    const std::u16string programFolder = getExecutableFolder();
    EXPECT_EQ(programFolder.back(), u'/');
    EXPECT_EQ(getProgramFolder(), programFolder);
    EXPECT_NE(getCurrentDirectory(), u"Unknown");
}

TEST(SystemUtil, LanguageComesFromTheLocaleVariables)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        std::u16string expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. The language is the part before the
    // underscore, so de_DE.UTF-8 gives de; the C locale and no locale give an empty text.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", u"de"},
        {"fr_FR", nullptr, "de_DE", u"fr"},
        {nullptr, "pt_BR", "de_DE", u"pt"},
        {nullptr, nullptr, "C", u""},
        {nullptr, nullptr, nullptr, u""},
    };
    for (const Case& c : cases) {
        // Sets or clears all three variables, so that nothing carries over from the previous case.
        for (auto [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(getSystemLanguageISOCode(), c.expected);
    }
}

}  // namespace
