#pragma once

#include "engine/base/FixedString.h"
#include "game/records/Stats.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class Packet;
class RecordReader;
class RecordWriter;
class SavegamePacket;

// One player profile: the player's name, the id that names the profile's
// savegame files, the career and per-wave statistics, medals, keys and
// unlockables, the last chosen difficulty and which savegames exist. A plain
// record of 61600 bytes inside the profile file; a slot is free while its
// name is empty.
class ProfileData {
public:
    static constexpr size_t BYTESIZE = 61600;
    static constexpr int DIFFICULTIES = 3;
    // Wave indexes 0 to 120.
    static constexpr int WAVE_RECORDS = 121;
    static constexpr int MEDALS = 15;
    static constexpr int UNLOCKABLES = 20;
    enum SavegameKind { SAVEGAME_WAVE = 0, SAVEGAME_PLANET = 1, SAVEGAME_KINDS = 2 };
    // How the profiles of older versions lay out their fields.
    enum class Layout {
        CURRENT,
        // 4.16 to 4.18: the keys counter after the savegame flags.
        KEYS_AFTER_FLAGS,
        // 4.03 to 4.15: a 16-byte name and one more value at the end.
        SHORT_NAME,
    };
    static constexpr size_t SHORT_NAME_BYTESIZE = BYTESIZE - (FixedString256::SIZE - FixedString16::SIZE);

    // A free slot: every field zero.
    ProfileData() = default;

    // A new profile without a name: a new random id from the engine's own
    // generator, the program's key word, everything else zero.
    void reset(uint32_t newKeyWord);
    bool isFree() const { return name.retrieve().empty(); }

    void write(RecordWriter& out) const;
    void read(RecordReader& in, Layout layout = Layout::CURRENT);

    // The profile file's path followed by ".W" or ".P" and the random id.
    std::u16string getSavegameFile(int kind) const;
    // Stores the packet's bytes as the savegame of that kind behind their
    // digest; the file is replaced only once the new one is complete. False,
    // logged, when it could not be written: the present flag stays as it was.
    bool saveSavegamePacket(int kind, const Packet& packet, uint32_t salt);
    // The savegame of that kind, rewound for reading, or null: silently when
    // there is none, with a log line when the file is refused. A refused
    // file stays on disk.
    std::unique_ptr<SavegamePacket> loadSavegamePacket(int kind, uint32_t salt) const;
    // The kind's flag is up and its file is there.
    bool hasSavegame(int kind) const;

    FixedString256 name;
    uint32_t randomId = 0;
    // Mixed into the signatures of the high-score rows this profile enters.
    uint32_t keyWord = 0;
    Stats careerStats;
    // By difficulty and wave index.
    std::array<std::array<Stats, WAVE_RECORDS>, DIFFICULTIES> waveStats{};
    // Every key collected over the career.
    int32_t keysCollected = 0;
    // In the order of the medals' texts, MEDALWAVE30MULTIKILL first.
    std::array<int32_t, MEDALS> medals{};
    // In the order of the unlockables' texts, UNLOCKABLEDIFFICULTY2 first.
    std::array<bool, UNLOCKABLES> unlocked{};
    // 0 off.
    std::array<int32_t, UNLOCKABLES> switchedOn{};
    int32_t lastDifficulty = 0;
    std::array<bool, SAVEGAME_KINDS> savegamePresent{};
    // The solo player's lives and weapon power as last saved (the lives also
    // as last lost), kept apart from the savegame files: a savegame never
    // gives back more than these.
    int32_t livesRecord = 0;
    int32_t weaponPowerRecord = 0;
};
