#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AudioCatalog.h"

namespace forge::audio {

struct ForgedFile
{
    std::string path; // inside the data archive, e.g. "sfx/pop.ogg"
    std::vector<uint8_t> bytes;
};

// The samples of one entry as they go into the encoder: sound effects levelled
// to one loudness, music as mixed.
std::vector<Samples> renderEntry(const AudioEntry& entry);
// Renders and encodes one entry to Ogg Vorbis.
std::vector<uint8_t> forgeEntry(const AudioEntry& entry);
// Every distinct file of the catalog, in catalog order, made on up to the
// given number of threads. The bytes do not depend on the thread count.
std::vector<ForgedFile> forgeAudio(unsigned threads);

} // namespace forge::audio
