#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/StringUtil.h"
#include "game/records/ProfileManager.h"
#include "game/records/UserFileUpgrade.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

// An engine and the keys of the profile file, in a user folder that holds
// no user file of this or any other version.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() { removeUserFiles(); }
    ~ProfileTest() override { removeUserFiles(); }

    // The manager saves when it goes, as at the end of a run.
    std::unique_ptr<ProfileManager> openProfiles() { return std::make_unique<ProfileManager>(keys); }

    static std::string userPath(const std::u16string& name) { return testUserFolder() + wideToUtf8(name); }
    static std::string profilePath() { return wideToUtf8(getProfileFilePath()); }

    static void writeBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // A packed user file of an older version in its sibling folder.
    static void writeOlderFile(const std::u16string& version, const std::u16string& name,
                               std::span<const uint8_t> record)
    {
        const std::u16string folder = userFolderWithoutSlash() + u"/../" + version;
        std::filesystem::create_directories(wideToUtf8(folder));
        ASSERT_TRUE(OXA_CORE->fileManager->writePackedFile(record.data(), uint32_t(record.size()), folder, name,
                                                           version));
    }

    static std::string logText() { return readFileBytes(testUserFolder() + "Kestrov.log"); }

    FakeClock clock;
    Oxa engine{clock};
    const ProfileKeys keys = readProfileKeys();

private:
    // Every file but the log, and every other version's folder.
    static void removeUserFiles()
    {
        const std::filesystem::path current = std::filesystem::path(testUserFolder()).parent_path();
        std::vector<std::filesystem::path> doomed;
        for (const auto& entry : std::filesystem::directory_iterator(current.parent_path())) {
            if (entry.path() != current)
                doomed.push_back(entry.path());
        }
        for (const auto& entry : std::filesystem::directory_iterator(current)) {
            if (entry.path().filename() != "Kestrov.log")
                doomed.push_back(entry.path());
        }
        for (const auto& path : doomed)
            std::filesystem::remove_all(path);
    }
};

// Little-endian values at a place of a record, for the tests that check
// where the fields lie.
inline void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

inline uint32_t getU32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
