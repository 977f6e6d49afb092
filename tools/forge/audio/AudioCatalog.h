#pragma once

#include <functional>
#include <vector>

#include "Synth.h"

// Every sound, sound group and music stream that the game registers or looks
// up by name, with the file it is read from and what it is heard for.
namespace forge::audio {

enum class AudioKind { Sound, Stream };

struct AudioEntry
{
    const char* name; // resource name the game looks up
    const char* file; // path inside the data archive
    AudioKind kind;
    bool loop;
    // False for names the game plays although the loader's table does not
    // register them; the loader has to add them.
    bool inLoaderTable;
    const char* role;
    // One channel for sound effects, two for music.
    std::function<std::vector<Samples>()> render;
};

struct SoundGroupEntry
{
    const char* name;
    const char* memberBase; // members are memberBase + 1, 2, ... up to the first missing
    int members;
    const char* role;
};

// In the loader's order; entries outside its table come last.
const std::vector<AudioEntry>& audioCatalog();
const std::vector<SoundGroupEntry>& soundGroups();

} // namespace forge::audio
