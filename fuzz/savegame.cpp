// A saved game as a solo game resumes it at its start: the current
// profile's wave savegame, read back and then into the game controller and
// the player. The input is the savegame's payload: the harness writes it
// with the game's own writer under the profile's salt, so that the payload
// gets past the digest and reaches the game's reader.
#include "FuzzSupport.h"

#include "engine/base/FileManager.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/Global.h"
#include "game/records/ProfileManager.h"
#include "game/records/SavegameFile.h"
#include "game/records/UserFileUpgrade.h"
#include "harness/HeadlessGame.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A profile whose wave savegame is there, kept as its record, so that every
// input starts from the same profile file whatever the last game made of it.
struct SavingProfile {
    SavingProfile()
    {
        useOwnUserFolder();
        HeadlessGame game({.bApplication = true});
        ProfileManager& profiles = GLOBAL->profileManager;
        profiles.createProfile(u"Fuzz");
        SavegamePacket packet;
        int32_t wave = 0;
        packet.doInt(wave);
        if (!profiles.getCurrentProfile().saveSavegamePacket(ProfileData::SAVEGAME_WAVE, packet,
                                                             profiles.keys.savegameSalt))
            std::abort();
        keys = profiles.keys;
        record = profiles.toBytes();
        folder = userFolderWithoutSlash();
        path = profiles.getCurrentProfile().getSavegameFile(ProfileData::SAVEGAME_WAVE);
    }
    ProfileKeys keys;
    std::vector<uint8_t> record;
    std::u16string folder;
    std::u16string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SavingProfile profile;
    FileManager files;
    files.writePackedFile(profile.record.data(), uint32_t(profile.record.size()), profile.folder,
                          getProfileFileName(), profile.keys.fileKey);
    std::u16string reason;
    SavegameFile::write(profile.path, profile.keys.savegameSalt, {data, size}, reason);
    HeadlessGame game({.bApplication = true});
    game.step(2);
    return 0;
}
