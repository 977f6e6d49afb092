#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Encodes interleaved float frames as an Ogg Vorbis file in memory, so that
// tests and benchmarks make their sound files instead of carrying them.
std::vector<uint8_t> encodeOgg(std::span<const float> frames, int channels, int frequency);
