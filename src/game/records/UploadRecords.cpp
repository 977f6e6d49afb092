/*
 * Builds the two signed upload records. Each builder reserves zero bytes for the digest, copies
 * the front of the serialized settings, and the career record adds its own fields. sign must come
 * last, since a byte changed after it would no longer match the digest.
 */
#include "game/records/UploadRecords.h"

#include "engine/base/Md5.h"
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileData.h"
#include "game/records/RecordIO.h"

#include <span>

namespace {

constexpr size_t DIGEST_BYTESIZE = 16;
// Product id, version, reserved, installation id and country code: the
// first bytes of the settings record.
constexpr size_t IDENTITY_BYTESIZE = 88;
constexpr size_t HIGH_SCORES_BYTESIZE = 2960;

template <size_t N>
void sign(std::array<uint8_t, N>& record, uint32_t key)
{
    // The digest covers its own 16 bytes too, so they must be zero while it is computed; it goes
    // to a separate buffer first.
    std::fill_n(record.begin(), DIGEST_BYTESIZE, uint8_t(0));
    uint8_t digest[DIGEST_BYTESIZE];
    md5DigestKeyed(digest, key, record.data(), record.size());
    std::copy_n(digest, DIGEST_BYTESIZE, record.begin());
}

}  // namespace

ScoreUploadData buildScoreUploadData(const GameConfiguration& settings, uint32_t savegameSalt)
{
    const auto settingsBytes = settings.toBytes();
    ScoreUploadData record{};
    RecordWriter out(record);
    out.zeros(DIGEST_BYTESIZE);
    // One span covers both parts, which lie back to back. 16 + 88 + 2960 makes 3064, so the last 8
    // of the 3072 bytes stay zero.
    out.bytes(std::span<const uint8_t>(settingsBytes.data(), IDENTITY_BYTESIZE + HIGH_SCORES_BYTESIZE));
    sign(record, savegameSalt);
    return record;
}

CareerUploadData buildCareerUploadData(const GameConfiguration& settings, const ProfileData& profile)
{
    const auto settingsBytes = settings.toBytes();
    const Stats& career = profile.careerStats;
    CareerUploadData record{};
    RecordWriter out(record);
    out.zeros(DIGEST_BYTESIZE);
    out.bytes(std::span<const uint8_t>(settingsBytes.data(), IDENTITY_BYTESIZE));
    out.text(profile.name);
    out.u32(profile.randomId);
    // The order of this list is the record's layout. The time loses its fraction: 59.9 is sent as
    // 59.
    for (const int32_t value :
         {career.score, career.scoreThousandMillions, int32_t(career.time), career.missionsFlown,
          career.missionsCompleted, career.wavesFlown, career.shotsFired, career.shotsImpacted, career.missilesUsed,
          career.livesLost, career.powerupsSpawned, career.powerupsCollected, career.foodSpawned,
          career.foodCollected, career.coinsSpawned, career.coinsCollected, career.enemiesSpawned,
          career.enemiesKilled, career.totalEnemyHealth, career.damageDealt, career.largestMultikill,
          career.keysCollected})
        out.i32(value);
    sign(record, profile.keyWord);
    return record;
}
