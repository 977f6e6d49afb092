#pragma once

#include <cstdint>
#include <vector>

#include "Synth.h"

namespace forge::audio {

// Encodes one or two channels of equal length at SAMPLE_RATE into an Ogg
// Vorbis file in memory. The stream serial number is fixed, so the same
// samples always give the same bytes. Quality is libvorbisenc's VBR scale
// (-0.1 to 1.0). Returns an empty vector when the encoder refuses the setup.
std::vector<uint8_t> encodeOgg(const std::vector<Samples>& channels, float quality);

} // namespace forge::audio
