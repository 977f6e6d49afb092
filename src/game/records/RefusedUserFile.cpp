/*
 * Keeps a user file that failed to load from being overwritten by the next save. noteRefused sets
 * a flag; moveAside, called before the save writes, renames the file to a free numbered name and
 * clears the flag. It answers true at once when no file was refused.
 */
#include "game/records/RefusedUserFile.h"

#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "platform/System.h"

RefusedUserFile::RefusedUserFile(std::u16string owner, std::u16string fileName)
    : owner(std::move(owner)), fileName(std::move(fileName))
{
}

void RefusedUserFile::noteRefused()
{
    bRefused = true;
}

bool RefusedUserFile::moveAside()
{
    const std::u16string folder = getUserFolder();
    // Gone meanwhile: nothing is left to write over.
    if (bRefused && !fileExists(folder + fileName))
        bRefused = false;
    if (!bRefused)
        return true;
    const std::u16string function = owner + u"::save";
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        const std::u16string keptName = fileName + u".refused." + utf8ToWide(std::to_string(n));
        switch (platform::moveFileUnlessTaken(wideToUtf8(folder + fileName), wideToUtf8(folder + keptName))) {
        case platform::MoveResult::MOVED:
            oxaLog(function, u"%s could not be read; kept it as %s before writing a new one.", fileName, keptName);
            bRefused = false;
            return true;
        case platform::MoveResult::NAME_TAKEN:
            continue;
        case platform::MoveResult::FAILED:
            break;
        }
        // Reached only from FAILED: the break above leaves just the switch, and without this one
        // the loop would go on with the next number.
        break;
    }
    // The flag stays set here, so the next save tries the move again.
    oxaLog(function, u"%s could not be read and could not be kept aside; leaving it unchanged.", fileName);
    return false;
}
