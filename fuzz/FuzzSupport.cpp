/*
 * Gives the harnesses one scratch folder per process and a layout that packs several datagrams
 * into one input. The folder is made on the first request, shared by the user folder and the
 * scratch files, and removed at normal exit.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string ownFolder;

void removeOwnFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder, ignored);
}

const std::string& folder()
{
    if (ownFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        ownFolder = pattern;
        // Registered only when the folder has just been made, so once per process.
        std::atexit(removeOwnFolder);
    }
    return ownFolder;
}

}  // namespace

void useOwnUserFolder()
{
    const std::string home = folder() + "/home";
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
}

std::string writeScratchFile(const std::string& name, std::span<const uint8_t> bytes)
{
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// The spans point into the input and are valid only while its bytes are.
std::vector<std::span<const uint8_t>> splitDatagrams(std::span<const uint8_t> input)
{
    std::vector<std::span<const uint8_t>> datagrams;
    while (input.size() >= 2) {
        // A length beyond the end is cut: 05 00 AA BB gives one datagram of two bytes.
        const size_t length = std::min<size_t>(input[0] | input[1] << 8, input.size() - 2);
        datagrams.push_back(input.subspan(2, length));
        input = input.subspan(2 + length);
    }
    return datagrams;
}

void appendDatagram(std::vector<uint8_t>& input, std::span<const uint8_t> datagram)
{
    input.push_back(uint8_t(datagram.size()));
    input.push_back(uint8_t(datagram.size() >> 8));
    input.insert(input.end(), datagram.begin(), datagram.end());
}
