/*
 * Lets a version without its own user file take over an older one. isUserFileUpgradeAllowed must
 * be asked first, because upgradeUserFile does not look for a current file itself; it tries the
 * versions in list order and stops after the first conversion.
 */
#include "game/records/UserFileUpgrade.h"

#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/SystemUtil.h"

#include <vector>

bool isUserFileUpgradeAllowed(std::u16string_view owner, const std::u16string& fileName, std::u16string_view kind)
{
    if (!fileExists(getUserFolder() + fileName))
        return true;
    oxaLog(std::u16string(owner) + u"::isUpgradeAllowed", u"Upgrade disallowed: Found existing %s file.",
           std::u16string(kind));
    return false;
}

bool upgradeUserFile(std::u16string_view owner, const std::u16string& fileName,
                     std::span<const OlderUserFile> versions)
{
    const std::u16string function = std::u16string(owner) + u"::attemptUpgrade";
    oxaLog(function, u"%s: Attempting upgrade.", std::u16string(owner));
    FileManager& files = *OXA_CORE->fileManager;
    for (const OlderUserFile& older : versions) {
        const std::u16string version(older.version);
        oxaLog(function, u"%s: Attempting upgrade from v.%s", std::u16string(owner), version);
        std::vector<uint8_t> record(older.bytes);
        // From a user folder ending in "/B/", version "A" gives "/B/../A", the sibling folder.
        const std::u16string folder = userFolderWithoutSlash() + u"/../" + version;
        if (!files.readPackedFile(record.data(), uint32_t(record.size()), folder, fileName, version))
            continue;
        // The record is local to this pass, so convert must copy what it wants to keep.
        older.convert(record);
        return true;
    }
    return false;
}

std::u16string userFolderWithoutSlash()
{
    std::u16string folder = getUserFolder();
    // The empty test comes first because back() is undefined on an empty string.
    if (!folder.empty() && folder.back() == u'/')
        folder.pop_back();
    return folder;
}
