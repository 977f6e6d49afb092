/*
 * Drives a Logger with a fake clock and checks the bytes of the log it leaves in the test's user
 * folder. A new log starts with a byte order mark and six header lines; timed lines follow until
 * the crash copy silences the logger.
 */
#include "engine/base/Logger.h"

#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Splits at CR LF and fails the test if bytes remain after the last one.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    size_t end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

class LoggerTest : public ::testing::Test {
protected:
    std::string logBytes() { return readFileBytes(testUserFolder() + "Kestrov.log"); }

    FakeClock clock;
};

TEST_F(LoggerTest, WritesMarkHeaderAndTimedLines)
{
    char program[] = "Kestrov";
    char parameter[] = "-safe";
    char* argv[] = {program, parameter};
    // The command line is kept outside the logger and goes into its header, so it is set before
    // construction and cleared at the end of the test.
    keepCommandLine(2, argv);
    {
        Logger logger(clock);
        EXPECT_EQ(wideToUtf8(logger.getPath()), testUserFolder() + "Kestrov.log");
        // Times are whole milliseconds since the last stamped line: 25.4 ms shows as +25, a
        // further 0.4 ms adds no stamp, and 1.5 s later the stamp is +1500.
        clock.advance(0.0254);
        logger.log(u"%s(): %s", u"Oxa::changeOXAmode", u"Mode change complete");
        logger.log(u"same millisecond");
        clock.advance(0.0004);
        logger.log(u"less than a millisecond later");
        clock.advance(1.5);
        logger.log(u"\u20ac caf\u00e9");
    }
    const std::string bytes = logBytes();
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = linesOf(bytes.substr(3));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "\tApplication: Kestrov v4.22.n 32bit ");
    EXPECT_EQ(lines[1].rfind("\tExecuting ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("\tCurrent directory: ", 0), 0u);
    EXPECT_EQ(lines[3], "\tCommand-line parameter: [-safe]");
    EXPECT_EQ(lines[4], "\tLog file: " + testUserFolder() + "Kestrov.log");
    EXPECT_EQ(lines[5].rfind("\tLog date: ", 0), 0u);
    EXPECT_EQ(lines[5].substr(lines[5].size() - 4), " UTC");
    EXPECT_EQ(lines[6], "+25\tOxa::changeOXAmode(): Mode change complete");
    EXPECT_EQ(lines[7], "\tsame millisecond");
    EXPECT_EQ(lines[8], "\tless than a millisecond later");
    EXPECT_EQ(lines[9], "+1500\t\xE2\x82\xAC caf\xC3\xA9");
    keepCommandLine(0, nullptr);
}

TEST_F(LoggerTest, CrashCopyIsExactAndTheLoggerFallsSilent)
{
    Logger logger(clock);
    logger.log(u"last words");
    logger.copyToCrashLog();
    logger.log(u"never written");
    const std::string log = logBytes();
    EXPECT_EQ(readFileBytes(testUserFolder() + "crash.Kestrov.log"), log);
    EXPECT_EQ(log.find("never written"), std::string::npos);
    EXPECT_NE(log.find("\tlast words\r\n"), std::string::npos);
    // A second copy on the silenced logger must do no harm.
    logger.copyToCrashLog();
}

TEST_F(LoggerTest, AnUnwritableFolderMeansNoLog)
{
    setenv("XDG_DATA_HOME", "/proc/no-such-folder", 1);
    Logger logger(clock);
    logger.log(u"nowhere");
    logger.copyToCrashLog();
    // The variable belongs to the whole process, so later tests need it put back.
    setenv("XDG_DATA_HOME", std::getenv("KESTROV_TEST_HOME"), 1);
}

}  // namespace
