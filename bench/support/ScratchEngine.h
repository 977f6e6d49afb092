#pragma once

#include "engine/app/Oxa.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The engine object writes a log into the user folder: a folder of its own
// keeps the player's log untouched.
class ScratchEngine {
public:
    ScratchEngine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrov-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        engine = std::make_unique<Oxa>();
    }
    ~ScratchEngine()
    {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    ScratchEngine(const ScratchEngine&) = delete;
    ScratchEngine& operator=(const ScratchEngine&) = delete;

private:
    std::string folder;
    std::unique_ptr<Oxa> engine;
};
