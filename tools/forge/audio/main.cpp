// forge_audio <output folder>: writes every sound and music file of the game
// under the folder, at the paths the data archive uses.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioForge.h"

// Returns 2 for wrong usage and 1 at the first file that fails. Files are written in order, so
// those before the failure stay on disk.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: forge_audio <output folder>\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<forge::audio::ForgedFile> files = forge::audio::forgeAudio(std::thread::hardware_concurrency());

    std::filesystem::path root(argv[1]);
    size_t total = 0;
    for (const forge::audio::ForgedFile& file : files) {
        // An empty buffer marks a file that could not be encoded; checking first avoids leaving an
        // empty file at its path.
        if (file.bytes.empty()) {
            std::fprintf(stderr, "forge_audio: could not encode %s\n", file.path.c_str());
            return 1;
        }
        std::filesystem::path path = root / file.path;
        std::error_code error;
        // The error code only keeps this call from throwing. If the folder is still missing,
        // opening the file fails and the check after the write reports it.
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "forge_audio: could not write %s\n", path.c_str());
            return 1;
        }
        total += file.bytes.size();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("forge_audio: %zu files, %.1f MB in %.2f s\n", files.size(), total / 1048576.0, seconds);
    return 0;
}
