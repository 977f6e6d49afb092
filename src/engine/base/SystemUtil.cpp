/*
 * Keeps the command line and answers questions about folders, files, language and time, mostly by
 * passing them to the platform layer. Paths are UTF-16 on this side and are converted to UTF-8 on
 * the way out and back again on return. keepCommandLine has to run before hasCommandLineParameter
 * can find anything.
 */
#include "engine/base/SystemUtil.h"

#include "engine/base/FileStream.h"
#include "engine/base/FormatString.h"
#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "platform/System.h"


#include <ctime>
#include <thread>

std::vector<std::u16string> commandLineParameters;

void keepCommandLine(int argc, char** argv)
{
    // A second call replaces the kept parameters instead of adding to them.
    commandLineParameters.clear();
    for (int i = 1; i < argc; ++i)
        commandLineParameters.push_back(widen(argv[i]));
}

bool hasCommandLineParameter(std::u16string_view parameter)
{
    for (const std::u16string& kept : commandLineParameters) {
        if (kept == parameter)
            return true;
    }
    return false;
}

std::u16string getPlatformName()
{
    return u"WIN";
}

std::u16string getVersionString()
{
    return formatString(u"%s v%s.%s %s %s", GAME_NAME, GAME_VERSION, u"n", u"32bit", u"");
}

std::u16string getCommonAppDataFolder()
{
    // The search starts at 1 to pass over a leading slash: for "/home/u/data" the loop makes
    // "/home" and "/home/u", and the call after it makes the full path.
    const std::string folder = platform::dataHomeFolder();
    if (folder.empty())
        return u".";
    // The data folder itself may not exist yet on a new account.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        platform::makeDirectory(folder.substr(0, slash));
    platform::makeDirectory(folder);
    return utf8ToWide(folder);
}

std::u16string getUserDataFolder()
{
    // Each pass lengthens the path by one level and creates it, because createDirectory makes a
    // single level and needs the parent to be there.
    std::u16string folder = getCommonAppDataFolder();
    for (const char16_t* level : {u"/Tessamo", u"/Kestrov", u"/4.22"}) {
        folder += level;
        createDirectory(folder);
    }
    return folder + u"/";
}

std::u16string getCurrentDirectory()
{
    const std::string folder = platform::currentDirectory();
    return folder.empty() ? u"Unknown" : utf8ToWide(folder);
}

std::u16string getExecutableFolder()
{
    const std::u16string path = utf8ToWide(platform::executablePath());
    const size_t slash = path.rfind(u'/');
    return (slash == std::u16string::npos ? path : path.substr(0, slash)) + u"/";
}

bool fileExists(const std::u16string& path)
{
    // Being a regular file does not mean it may be read, so the file is also opened.
    if (!platform::isRegularFile(wideToUtf8(path)))
        return false;
    return FileStream(path, FileStream::MODE_READ).isOpen();
}

void copyFile(const std::u16string& from, const std::u16string& to)
{
    platform::copyFile(wideToUtf8(from), wideToUtf8(to));
}

void createDirectory(const std::u16string& path)
{
    platform::makeDirectory(wideToUtf8(path));
}

std::u16string getSystemLanguageISOCode()
{
    return utf8ToWide(platform::systemLanguage());
}

int sleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 0;
}

std::u16string formatTimestamp(int64_t time)
{
    const std::time_t seconds = std::time_t(time);
    // gmtime_r fills this local structure, so calls on several threads do not share a result. A
    // time whose year does not fit gives empty text; 86399 gives "1970-01-01 23.59.59".
    std::tm utc{};
    char buffer[256] = {};
    if (!gmtime_r(&seconds, &utc) || std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H.%M.%S", &utc) == 0)
        return {};
    return widen(buffer);
}
