#pragma once

#include "game/records/ProfileData.h"
#include "game/records/RefusedUserFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The keys of the profile file and the savegames, from the fixed settings
// beside the program.
struct ProfileKeys {
    // The key text the profile file is written and verified under.
    std::u16string fileKey;
    uint32_t savegameSalt = 0;
    // Every new profile's key word.
    uint32_t keyWord = 0;
};
ProfileKeys readProfileKeys();

// The ten player profiles and the index of the current one, stored as the
// packed user file Kestrov.pro. The slots are kept in the order they were
// made, not sorted; with no profile at all the current slot is free.
class ProfileManager {
public:
    static constexpr int PROFILES = 10;
    static constexpr size_t BYTESIZE = 8 + PROFILES * ProfileData::BYTESIZE;
    // A current profile's name keeps at most this many characters.
    static constexpr size_t NAME_CHARACTERS = 32;

    // Every slot free, then the profiles of an older version when this
    // version has no file yet, then the user's file when it reads.
    explicit ProfileManager(ProfileKeys keys);
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // Takes the user's file only when it verifies and holds a whole record;
    // a file that is there but refused is moved aside by the next save.
    void load();
    // False, logged, when the file could not be written or a refused file
    // could not be moved aside; the previous file is then kept.
    bool save() const;

    // Takes the first free slot and makes it current; nothing happens when
    // all ten are used.
    void createProfile(const std::u16string& name);
    // A new profile with a new random id in the slot.
    void resetProfile(int slot);
    // The slots after it move up one place; the last slot becomes free. The
    // current index stays; when its slot was the one deleted and nothing
    // moved up into it, the first slot becomes current.
    void deleteProfile(int slot);
    // A new name for a slot's profile; the current profile's is cut as when
    // it became current.
    void renameProfile(int slot, const std::u16string& name);
    // Makes a slot current.
    void selectProfile(int slot);
    int countProfiles() const;
    std::u16string getProfileName(int slot) const;
    // Cuts the new current profile's name to its first 32 characters and
    // tells the owner through onProfileChanged.
    void onCurrentProfileChanged();

    ProfileData& getCurrentProfile() { return profiles[size_t(currentIndex)]; }
    const ProfileData& getCurrentProfile() const { return profiles[size_t(currentIndex)]; }

    // True while this version has no file of its own; else logged.
    bool isUpgradeAllowed() const;
    // Takes the profiles over from the newest older version's file that
    // reads; that file is left as it is.
    void attemptUpgrade();
    void upgradeFrom419_421toCurrent(std::span<const uint8_t> old);
    void upgradeFrom418toCurrent(std::span<const uint8_t> old);
    void upgradeFrom416_417toCurrent(std::span<const uint8_t> old);
    void upgradeFrom403_415toCurrent(std::span<const uint8_t> old);

    std::vector<uint8_t> toBytes() const;
    void fromBytes(std::span<const uint8_t> bytes);

    const ProfileKeys keys;
    int32_t currentIndex = 0;
    std::array<ProfileData, PROFILES> profiles;
    // Set by the application, which then forgets the high-score row the
    // previous player entered last.
    std::function<void()> onProfileChanged;

private:
    // Reads the index and the profiles of a record of the given layout, then
    // puts values that the game cannot use back in range, with a log line
    // under the caller's name.
    void readRecord(std::span<const uint8_t> bytes, ProfileData::Layout layout, std::u16string_view function);
    void keepInRange(std::u16string_view function);
    void takeOver(std::span<const uint8_t> old, ProfileData::Layout layout, std::u16string_view function);

    // What the disk holds, not part of the record: a save moves the refused
    // file aside.
    mutable RefusedUserFile refusedFile;
};

// "Kestrov.pro", and where it is kept in the user folder.
std::u16string getProfileFileName();
std::u16string getProfileFilePath();
