#pragma once

#include "engine/app/Oxa.h"
#include "support/ScratchFolder.h"

#include <memory>

// The engine object writes a log into the user folder, here a scratch one.
class ScratchEngine {
public:
    ScratchEngine() : engine(std::make_unique<Oxa>()) {}
    ScratchEngine(const ScratchEngine&) = delete;
    ScratchEngine& operator=(const ScratchEngine&) = delete;

private:
    ScratchFolder folder;
    std::unique_ptr<Oxa> engine;
};
