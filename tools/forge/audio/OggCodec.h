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

// Decodes an Ogg Vorbis file held in memory into one buffer per channel.
// Returns no channels when the bytes are not a readable Vorbis stream.
std::vector<Samples> decodeOgg(const std::vector<uint8_t>& bytes);
// The sample rate of an Ogg Vorbis file in memory, 0 when unreadable.
int oggSampleRate(const std::vector<uint8_t>& bytes);

} // namespace forge::audio
