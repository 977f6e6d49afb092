#pragma once

#include "engine/base/StringUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder for each test under this process's temporary home, and the
// file helpers the file-format tests share.
class FileTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / test->test_suite_name() / test->name();
        std::filesystem::create_directories(folder);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::u16string widePath(const std::string& name) const { return utf8ToWide(path(name)); }

    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::filesystem::path folder;
};

// Runs a test body inside a folder, for the relative paths of the file manager.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

inline uint32_t u32At(const std::string& bytes, size_t offset)
{
    return uint32_t(uint8_t(bytes[offset])) | uint32_t(uint8_t(bytes[offset + 1])) << 8
           | uint32_t(uint8_t(bytes[offset + 2])) << 16 | uint32_t(uint8_t(bytes[offset + 3])) << 24;
}
