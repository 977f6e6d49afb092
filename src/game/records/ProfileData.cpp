/*
 * Turns one player profile into a fixed run of bytes and back, and keeps its savegames in files of
 * their own. write and read walk the same fields in the same order, so a change to one needs the
 * same change in the other; read also follows two older layouts. The savegame methods get their
 * path from getSavegameFile and use savegamePresent as the profile's own note of what was saved.
 */
#include "game/records/ProfileData.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Logger.h"
#include "engine/base/SystemUtil.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/ProfileManager.h"
#include "game/records/RecordIO.h"
#include "game/records/SavegameFile.h"

#include <cstring>

namespace {

// The gap after the two savegame flags that keeps the next value on its
// 4-byte boundary, and the gap that ends the record on an 8-byte boundary.
// Every older layout has the same gaps.
constexpr size_t PAD_AFTER_FLAGS = 2;
constexpr size_t PAD_AT_END = 4;

// The name of each kind's file: the profile file's path and the random id.
constexpr std::u16string_view SAVEGAME_FILE_FORMATS[ProfileData::SAVEGAME_KINDS] = {u"%s.W%08x", u"%s.P%08x"};

void checkKind(int kind)
{
    if (kind < 0 || kind >= ProfileData::SAVEGAME_KINDS)
        OXA_FATAL(u"Should not be here.");
}

}  // namespace

// Clearing comes first, as it would also wipe the id and key word set below it. The second draw is
// shifted up: 0x1234 and then 0x00AB give 0x00AB1234. The name stays empty, so the slot counts as
// free until a name is assigned.
void ProfileData::reset(uint32_t newKeyWord)
{
    *this = ProfileData();
    const uint32_t low = uint32_t(oxaRandom());
    const uint32_t high = uint32_t(oxaRandom());
    randomId = high << 16 | low;
    keyWord = newKeyWord;
}

void ProfileData::write(RecordWriter& out) const
{
    out.text(name);
    out.u32(randomId);
    out.u32(keyWord);
    careerStats.write(out);
    // Counted from 0, wave w of difficulty d is entry d * 121 + w: wave 5 of difficulty 1 is entry
    // 126.
    for (const auto& difficulty : waveStats) {
        for (const Stats& wave : difficulty)
            wave.write(out);
    }
    out.i32(keysCollected);
    for (int32_t count : medals)
        out.i32(count);
    for (bool flag : unlocked)
        out.boolean(flag);
    for (int32_t value : switchedOn)
        out.i32(value);
    out.i32(lastDifficulty);
    for (bool flag : savegamePresent)
        out.boolean(flag);
    out.zeros(PAD_AFTER_FLAGS);
    out.i32(livesRecord);
    out.i32(weaponPowerRecord);
    out.zeros(PAD_AT_END);
}

void ProfileData::read(RecordReader& in, Layout layout)
{
    if (layout == Layout::SHORT_NAME) {
        FixedString16 shortName;
        in.text(shortName);
        name.assign(shortName.retrieve());
    } else {
        // Stored again, so that nothing after the terminator survives.
        in.text(name);
        name.assign(name.retrieve());
    }
    randomId = in.u32();
    keyWord = in.u32();
    careerStats.read(in);
    for (auto& difficulty : waveStats) {
        for (Stats& wave : difficulty)
            wave.read(in);
    }
    // Exactly one of the two reads of this counter runs for a record. SHORT_NAME has it here, as
    // CURRENT does.
    if (layout != Layout::KEYS_AFTER_FLAGS)
        keysCollected = in.i32();
    for (int32_t& count : medals)
        count = in.i32();
    for (bool& flag : unlocked)
        flag = in.boolean();
    for (int32_t& value : switchedOn)
        value = in.i32();
    lastDifficulty = in.i32();
    for (bool& flag : savegamePresent)
        flag = in.boolean();
    in.skip(PAD_AFTER_FLAGS);
    if (layout == Layout::KEYS_AFTER_FLAGS)
        keysCollected = in.i32();
    livesRecord = in.i32();
    weaponPowerRecord = in.i32();
    // The oldest layout keeps a value here that is not taken over.
    in.skip(PAD_AT_END);
}

// The name hangs on the random id and not on the slot or the player's name, so moving or renaming
// a profile keeps its savegames. Id 0x1a2b gives ".W00001a2b" for kind 0.
std::u16string ProfileData::getSavegameFile(int kind) const
{
    checkKind(kind);
    return formatString(SAVEGAME_FILE_FORMATS[kind], getProfileFilePath(), randomId);
}

bool ProfileData::saveSavegamePacket(int kind, const Packet& packet, uint32_t salt)
{
    // Building the path also checks the kind, before it indexes savegamePresent below.
    const std::u16string path = getSavegameFile(kind);
    std::u16string reason;
    if (!SavegameFile::write(path, salt, std::span<const uint8_t>(packet.data(), size_t(packet.getLength())),
                             reason)) {
        oxaLog(u"ProfileData::saveSavegamePacket", u"The saved game was not written: %s", reason);
        return false;
    }
    // Changes this object only; the flag reaches the disk when the profile file is next saved.
    savegamePresent[size_t(kind)] = true;
    return true;
}

std::unique_ptr<SavegamePacket> ProfileData::loadSavegamePacket(int kind, uint32_t salt) const
{
    if (!hasSavegame(kind))
        return nullptr;
    constexpr std::u16string_view function = u"ProfileData::loadSavegamePacket";
    oxaLog(function, u"Found saved game. Loading...");
    std::vector<uint8_t> payload;
    switch (SavegameFile::read(getSavegameFile(kind), salt, payload)) {
    case SavegameFile::ReadResult::OK:
        break;
    case SavegameFile::ReadResult::CORRUPTED:
        oxaLog(function, u"Corrupted saved game. Discarding.");
        return nullptr;
    case SavegameFile::ReadResult::MISSING:
    case SavegameFile::ReadResult::INVALID:
        oxaLog(function, u"Invalid saved game. Discarding.");
        return nullptr;
    }
    auto packet = std::make_unique<SavegamePacket>(int(payload.size()));
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (!payload.empty())
        std::memcpy(packet->data(), payload.data(), payload.size());
    packet->setReceived(int(payload.size()));
    oxaLog(function, u"Done.");
    return packet;
}

// The flag is tested first, so the disk is not asked when it is down. A file without its flag does
// not count, nor does a flag without its file.
bool ProfileData::hasSavegame(int kind) const
{
    checkKind(kind);
    return savegamePresent[size_t(kind)] && fileExists(getSavegameFile(kind));
}
