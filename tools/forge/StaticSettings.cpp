/*
 * Works out which languages can be offered and writes the fixed settings to an ini file. A
 * language counts as offered when the text table has an entry for every id; the mask and the
 * single-language choice both follow from that one pass. The writer takes any settings, these or
 * the defaults, and stores each field under its section and key.
 */
#include "StaticSettings.h"

#include "engine/base/FileManager.h"
#include "engine/base/Language.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"

#include <filesystem>

StaticSettings shippedStaticSettings()
{
    // English alone is required to be complete here; the other rows are looked at.
    const Language language;
    StaticSettings settings;
    // The default mask is already filled, and the loop appends one character per row.
    settings.languageMask.clear();
    int offered = 0;
    for (int row = 0; row < Language::LANGUAGE_COUNT; ++row) {
        bool complete = true;
        for (int id = 0; id < TEXT_ID_COUNT && complete; ++id)
            complete = language.hasText(row, TextId(id));
        settings.languageMask += complete ? u'1' : u'0';
        if (complete) {
            settings.singleLanguage = row;
            ++offered;
        }
    }
    // One complete language leaves its row as the choice. With none, the default row 0 stays and
    // the mask is all zeros.
    if (offered > 1)
        settings.singleLanguage = -1;
    return settings;
}

bool writeStaticSettings(const std::string& path, const StaticSettings& settings)
{
    // Written from nothing: keys of an earlier file must not survive.
    std::error_code error;
    // The error is ignored because a missing file is no failure; save() decides the result.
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
