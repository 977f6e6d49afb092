/*
 * Holds the player profiles in a fixed array of slots and stores them as one packed file. The
 * constructor takes over an older version's profiles if allowed, then loads the current file, then
 * announces the current profile. Old and current records both pass through readRecord, which ends
 * in keepInRange. Creating, resetting, deleting, renaming and selecting change memory only; save
 * puts the result on disk.
 */
#include "game/records/ProfileManager.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "engine/object/Packet.h"
#include "game/records/GameConfiguration.h"
#include "game/records/RecordIO.h"
#include "game/records/UserFileUpgrade.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The older versions whose profiles are taken over, newest first. Up to
// 4.15 a profile's name field was 16 bytes long.
constexpr size_t RECORD_BYTESIZE_BEFORE_4_16 =
    ProfileManager::BYTESIZE - ProfileManager::PROFILES * (ProfileData::BYTESIZE - ProfileData::SHORT_NAME_BYTESIZE);
// Ties each version to the size of its record and the method that reads it. Size alone cannot tell
// the layouts apart: 4.18 and 4.19 records are equally long but keep the keys counter in different
// places.
constexpr OlderRecord<ProfileManager> OLDER_RECORDS[] = {
    {u"4.21", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom419_421toCurrent},
    {u"4.20", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom419_421toCurrent},
    {u"4.19", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom419_421toCurrent},
    {u"4.18", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom418toCurrent},
    {u"4.17", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom416_417toCurrent},
    {u"4.16", ProfileManager::BYTESIZE, &ProfileManager::upgradeFrom416_417toCurrent},
    {u"4.15", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.13", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.12", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.11", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.10", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.07", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.06", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.05", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.04", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
    {u"4.03", RECORD_BYTESIZE_BEFORE_4_16, &ProfileManager::upgradeFrom403_415toCurrent},
};

// The record starts with two such words, the current index and an unused one: the 8 in BYTESIZE.
constexpr size_t HEADER_WORD_BYTESIZE = 4;
constexpr int32_t LAST_DIFFICULTY = ProfileData::DIFFICULTIES - 1;

// Works on the UTF-8 bytes, so the result does not depend on how the machine orders the bytes of a
// 16-bit character.
uint32_t crc32OfText(const std::u16string& text)
{
    std::string utf8 = wideToUtf8(text);
    Packet packet(0, int(utf8.size()));
    packet.doBytes(utf8.data(), int(utf8.size()));
    return packet.crc32(0, -1);
}

}  // namespace

ProfileKeys readProfileKeys()
{
    ProfileKeys keys;
    keys.fileKey = readUserFileSetting(u"profileFileKey");
    // strtoul stops at the first character that is no digit and gives 0 when there is none, so
    // "12ab" reads as 12 and an absent number as 0. The setting must fit in 32 bits.
    keys.savegameSalt = uint32_t(std::strtoul(wideToUtf8(readUserFileSetting(u"savegameSalt")).c_str(), nullptr, 10));
    keys.keyWord = crc32OfText(readUserFileSetting(u"keyWordText"));
    return keys;
}

// The upgrade must come before load: load leaves the profiles alone when no file reads, so those
// taken over survive it. onProfileChanged is still empty here, so the last call only cuts the name
// and logs.
ProfileManager::ProfileManager(ProfileKeys keys)
    : keys(std::move(keys)), refusedFile(u"ProfileManager", getProfileFileName())
{
    if (isUpgradeAllowed())
        attemptUpgrade();
    load();
    onCurrentProfileChanged();
}

// The buffer reaches the profiles only after a successful read, so a failed one changes nothing in
// memory. A file that does not exist, as on a first start, is not noted as refused.
void ProfileManager::load()
{
    std::vector<uint8_t> bytes(BYTESIZE);
    if (OXA_CORE->fileManager->readPackedFile(bytes.data(), uint32_t(BYTESIZE), userFolderWithoutSlash(),
                                              getProfileFileName(), keys.fileKey))
        fromBytes(bytes);
    else if (fileExists(getProfileFilePath()))
        refusedFile.noteRefused();
}

// The refused file has to be out of the way before the write, which uses the same name and would
// replace it.
bool ProfileManager::save() const
{
    if (!refusedFile.moveAside())
        return false;
    const std::vector<uint8_t> bytes = toBytes();
    return OXA_CORE->fileManager->writePackedFile(bytes.data(), uint32_t(BYTESIZE), userFolderWithoutSlash(),
                                                  getProfileFileName(), keys.fileKey);
}

// The order matters: the reset wipes the name, so the name follows it, and selecting comes last
// because it cuts that name and tells the owner. With slots 0 to 2 in use, the new profile goes to
// slot 3.
void ProfileManager::createProfile(const std::u16string& name)
{
    const auto found = std::find_if(profiles.begin(), profiles.end(), [](const ProfileData& p) { return p.isFree(); });
    if (found == profiles.end())
        return;
    const int slot = int(found - profiles.begin());
    resetProfile(slot);
    found->name.assign(name);
    selectProfile(slot);
}

// Leaves the slot without a name, hence free, and does not tell the owner. Savegame files under
// the old id are not touched.
void ProfileManager::resetProfile(int slot)
{
    OXA_ASSERT(slot >= 0 && slot < PROFILES);
    profiles[size_t(slot)].reset(keys.keyWord);
}

void ProfileManager::deleteProfile(int slot)
{
    OXA_ASSERT(slot >= 0 && slot < PROFILES);
    std::move(profiles.begin() + slot + 1, profiles.end(), profiles.begin() + slot);
    // After the move the last slot still holds what was copied down from it, so it would appear
    // twice. For slot 9 the move has nothing to do and this line alone empties the slot.
    profiles.back() = ProfileData();
    if (slot == currentIndex && getCurrentProfile().isFree())
        currentIndex = 0;
}

void ProfileManager::renameProfile(int slot, const std::u16string& name)
{
    OXA_ASSERT(slot >= 0 && slot < PROFILES);
    profiles[size_t(slot)].name.assign(name);
    if (slot == currentIndex)
        onCurrentProfileChanged();
}

void ProfileManager::selectProfile(int slot)
{
    OXA_ASSERT(slot >= 0 && slot < PROFILES);
    currentIndex = slot;
    onCurrentProfileChanged();
}

int ProfileManager::countProfiles() const
{
    return int(std::count_if(profiles.begin(), profiles.end(), [](const ProfileData& p) { return !p.isFree(); }));
}

std::u16string ProfileManager::getProfileName(int slot) const
{
    OXA_ASSERT(slot >= 0 && slot < PROFILES);
    return profiles[size_t(slot)].name.retrieve();
}

// The name is cut before the callback, so the owner sees the final one. The limit counts UTF-16
// units, and a character made of two units uses up two of the 32. Calling an empty std::function
// would throw, hence the test.
void ProfileManager::onCurrentProfileChanged()
{
    ProfileData& current = getCurrentProfile();
    const std::u16string name = current.name.retrieve().substr(0, NAME_CHARACTERS);
    current.name.assign(name);
    oxaLog(u"ProfileManager::onCurrentProfileChanged", u"Changing profile to '%s'...", name);
    if (onProfileChanged)
        onProfileChanged();
}

bool ProfileManager::isUpgradeAllowed() const
{
    return isUserFileUpgradeAllowed(u"ProfileManager", getProfileFileName(), u"PRO");
}

void ProfileManager::attemptUpgrade()
{
    upgradeUserFile(*this, u"ProfileManager", getProfileFileName(), OLDER_RECORDS);
}

// This and the next three methods share one signature so that OLDER_RECORDS can point to them;
// they differ only in the layout and the name they log under.
void ProfileManager::upgradeFrom419_421toCurrent(std::span<const uint8_t> old)
{
    takeOver(old, ProfileData::Layout::CURRENT, u"ProfileManager::upgradeFrom419_421toCurrent");
}

void ProfileManager::upgradeFrom418toCurrent(std::span<const uint8_t> old)
{
    takeOver(old, ProfileData::Layout::KEYS_AFTER_FLAGS, u"ProfileManager::upgradeFrom418toCurrent");
}

void ProfileManager::upgradeFrom416_417toCurrent(std::span<const uint8_t> old)
{
    takeOver(old, ProfileData::Layout::KEYS_AFTER_FLAGS, u"ProfileManager::upgradeFrom416_417toCurrent");
}

void ProfileManager::upgradeFrom403_415toCurrent(std::span<const uint8_t> old)
{
    takeOver(old, ProfileData::Layout::SHORT_NAME, u"ProfileManager::upgradeFrom403_415toCurrent");
}

void ProfileManager::takeOver(std::span<const uint8_t> old, ProfileData::Layout layout, std::u16string_view function)
{
    readRecord(old, layout, function);
    oxaLog(function, u"Upgrade successful.");
}

std::vector<uint8_t> ProfileManager::toBytes() const
{
    std::vector<uint8_t> bytes(BYTESIZE);
    RecordWriter out(bytes);
    out.i32(currentIndex);
    out.zeros(HEADER_WORD_BYTESIZE);
    for (const ProfileData& profile : profiles)
        profile.write(out);
    // 8 + 10 * 61600 = 616008 bytes. A field added to ProfileData::write without a matching
    // BYTESIZE ends up here.
    OXA_ASSERT(out.position() == BYTESIZE);
    return bytes;
}

void ProfileManager::fromBytes(std::span<const uint8_t> bytes)
{
    OXA_ASSERT(bytes.size() == BYTESIZE);
    readRecord(bytes, ProfileData::Layout::CURRENT, u"ProfileManager::load");
}

void ProfileManager::readRecord(std::span<const uint8_t> bytes, ProfileData::Layout layout,
                                std::u16string_view function)
{
    RecordReader in(bytes);
    // The oldest records have the two header words the other way round: the index is the second.
    if (layout == ProfileData::Layout::SHORT_NAME) {
        in.skip(HEADER_WORD_BYTESIZE);
        currentIndex = in.i32();
    } else {
        currentIndex = in.i32();
        in.skip(HEADER_WORD_BYTESIZE);
    }
    for (ProfileData& profile : profiles)
        profile.read(in, layout);
    // Compared with the size of the given block and not with BYTESIZE, because SHORT_NAME records
    // are shorter.
    OXA_ASSERT(in.position() == bytes.size());
    keepInRange(function);
}

// getCurrentProfile indexes the array unchecked, so the index has to be put right before anyone
// calls it. Difficulties run from 0 to 2; a stored 3 becomes 0. Free slots are checked like the
// others.
void ProfileManager::keepInRange(std::u16string_view function)
{
    if (currentIndex < 0 || currentIndex >= PROFILES) {
        oxaLog(function, u"The current profile %d is not a slot; using slot 0.", currentIndex);
        currentIndex = 0;
    }
    for (ProfileData& profile : profiles) {
        if (profile.lastDifficulty < 0 || profile.lastDifficulty > LAST_DIFFICULTY) {
            oxaLog(function, u"The difficulty %d of '%s' is out of range; using 0.", profile.lastDifficulty,
                   profile.name.retrieve());
            profile.lastDifficulty = 0;
        }
    }
}

std::u16string getProfileFileName()
{
    return getGameID() + u".pro";
}

// The folder is joined without a separator, so getUserFolder has to end in one. Savegame paths
// start with this text too, so changing it would also change where they are looked for.
std::u16string getProfileFilePath()
{
    return getUserFolder() + getProfileFileName();
}
