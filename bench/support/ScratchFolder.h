#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A user folder of its own keeps the player's log and files untouched; it
// goes with everything in it. Engines made while it lives write there.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
};
