#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class GameConfiguration;
class ProfileData;

// The signed records the score and career uploads post: fixed sizes,
// little-endian, the MD5 digest first (over a key word's four bytes and the
// record with the digest zero).
constexpr size_t SCORE_UPLOAD_BYTESIZE = 3072;
constexpr size_t CAREER_UPLOAD_BYTESIZE = 520;

using ScoreUploadData = std::array<uint8_t, SCORE_UPLOAD_BYTESIZE>;
using CareerUploadData = std::array<uint8_t, CAREER_UPLOAD_BYTESIZE>;

// The settings record's identity fields and the whole high-score table,
// signed with the savegame salt.
ScoreUploadData buildScoreUploadData(const GameConfiguration& settings, uint32_t savegameSalt);
// The identity fields and the profile's career summary, signed with the
// profile's key word.
CareerUploadData buildCareerUploadData(const GameConfiguration& settings, const ProfileData& profile);
