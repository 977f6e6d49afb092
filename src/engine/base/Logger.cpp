/*
 * Writes a UTF-8 log file that starts with facts about the program and its machine. The
 * constructor opens the file, writes the byte order mark and then the header; writeLine adds the
 * time since the line before. copyToCrashLog ends logging to this stream and copies the file.
 */
#include "engine/base/Logger.h"

#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "platform/System.h"

#include <ctime>

Logger::Logger(const platform::ClockSource& clock) : clock(clock), path(getLogFilePath())
{
    stream = std::make_unique<FileStream>(path, FileStream::MODE_WRITE);
    if (!stream->isOpen()) {
        // A null stream marks a log that could not be opened, which copyToCrashLog tests for.
        stream.reset();
        return;
    }
    static const uint8_t byteOrderMark[3] = {0xEF, 0xBB, 0xBF};
    stream->write(byteOrderMark, sizeof byteOrderMark);
    writeHeader();
}

Logger::~Logger() = default;

void Logger::writeHeader()
{
    log(u"Application: %s", getVersionString());
    log(u"Executing %s->%s->%s", utf8ToWide(platform::computerName()), utf8ToWide(platform::userName()),
        utf8ToWide(platform::executablePath()));
    log(u"Current directory: %s", getCurrentDirectory());
    for (const std::u16string& parameter : commandLineParameters)
        log(u"Command-line parameter: [%s]", parameter);
    log(u"Log file: %s", path);
    log(u"Log date: %s UTC", formatTimestamp(int64_t(std::time(nullptr))));
}

// Needs an open stream. The first line, and one within the same millisecond as the last, gets only
// the tab.
void Logger::writeLine(const std::u16string& text)
{
    const uint32_t now = clock.milliseconds();
    // Unsigned arithmetic keeps the difference right across the wrap of the
    // millisecond clock.
    const uint32_t elapsed = lastLineMilliseconds ? now - *lastLineMilliseconds : 0;
    stream->writeLine(elapsed ? formatString(u"+%lu\t%s", elapsed, text) : u"\t" + text);
    // Flushing each line hands it to the system, so it outlives a crash of the program.
    stream->flush();
    lastLineMilliseconds = now;
}

void Logger::copyToCrashLog()
{
    if (!stream)
        return;
    // Closing first completes the file before it is copied; the reset makes a second call do
    // nothing.
    stream->close();
    stream.reset();
    copyFile(path, getCrashLogPath());
}

std::u16string getLogFileName()
{
    return getGameID() + u".log";
}

std::u16string getLogFilePath()
{
    return getUserFolder() + getLogFileName();
}
