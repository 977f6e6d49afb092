#pragma once

#include "engine/base/FileStream.h"
#include "engine/base/FormatString.h"
#include "platform/Clock.h"

#include <memory>
#include <optional>
#include <string>

// The program's log: Kestrov.log in the user folder, UTF-8 with a byte-order
// mark, CR LF lines, flushed line by line. Each line starts with "+N\t" (the
// milliseconds since the previous line) or with "\t" alone when none passed.
class Logger {
public:
    explicit Logger(const platform::ClockSource& clock = platform::systemClock());
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    template <class... Args>
    void log(std::u16string_view format, const Args&... args)
    {
        if (stream)
            writeLine(formatString(format, args...));
    }

    // Closes the log and copies it over the crash log; the logger is silent
    // from then on.
    void copyToCrashLog();

    const std::u16string& getPath() const { return path; }

private:
    void writeHeader();
    void writeLine(const std::u16string& text);

    const platform::ClockSource& clock;
    std::u16string path;
    std::unique_ptr<FileStream> stream;
    std::optional<uint32_t> lastLineMilliseconds;
};

std::u16string getLogFileName();
std::u16string getLogFilePath();

// Logs "<function>(): <message>" through the engine's logger, when there is one.
template <class... Args>
void oxaLog(std::u16string_view function, std::u16string_view format, const Args&... args);

#include "engine/base/EngineCore.h"

template <class... Args>
void oxaLog(std::u16string_view function, std::u16string_view format, const Args&... args)
{
    if (OXA_CORE && OXA_CORE->logger)
        OXA_CORE->logger->log(u"%s(): %s", function, formatString(format, args...));
}
