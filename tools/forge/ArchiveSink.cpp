#include "ArchiveSink.h"

#include <filesystem>
#include <fstream>

StagingFolderSink::StagingFolderSink(std::string folder) : folder(std::move(folder)) {}

void StagingFolderSink::add(const std::string& name, std::vector<uint8_t> bytes)
{
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Written beside and renamed, so that an interrupted run leaves no
    // half-written entry that a later build would take as current.
    const std::filesystem::path temporary = path.string() + ".tmp";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        bOk = false;
        return;
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        bOk = false;
}

void MemoryArchiveSink::add(const std::string& name, std::vector<uint8_t> bytes)
{
    entries[name] = std::move(bytes);
}
