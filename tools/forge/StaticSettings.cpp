#include "StaticSettings.h"

#include "engine/base/FileManager.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"

#include <filesystem>

bool writeStaticSettings(const std::string& path, const StaticSettings& settings)
{
    // Written from nothing: keys of an earlier file must not survive.
    std::error_code error;
    std::filesystem::remove(path, error);
    FileManager files;
    files.bDiskOverride = true;
    MemoryIniFile file(files, utf8ToWide(path));
    file.setInt(settings.singleLanguage, u"Language", u"singleLanguage");
    file.setString(u"Language", u"languageMask", settings.languageMask);
    file.setBool(settings.bHoliday, u"Edition", u"bHoliday");
    file.setInt(settings.ditherDepth, u"Graphics", u"ditherDepth");
    file.setInt(settings.hq2x, u"Graphics", u"hq2x");
    file.setString(u"UserFiles", u"highScoreFileKey", settings.highScoreFileKey);
    file.setString(u"UserFiles", u"profileFileKey", settings.profileFileKey);
    file.setInt(settings.savegameSalt, u"UserFiles", u"savegameSalt");
    file.setString(u"UserFiles", u"keyWordText", settings.keyWordText);
    return file.save();
}
