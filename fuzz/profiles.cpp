// The ten player profiles (Kestrov.pro) as the game loads them at start-up.
// The input is the record itself: the harness writes it with the game's own
// writer under the file's key, so that every value reaches the reader, which
// must bring each into range; then the players screen lists the profiles.
#include "FuzzSupport.h"

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "game/records/ProfileManager.h"
#include "game/records/UserFileUpgrade.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <vector>

namespace {

struct Engine {
    Engine() { useOwnUserFolder(); }
    FakeClock clock;
    Oxa engine{clock};
    const ProfileKeys keys = readProfileKeys();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine engine;
    std::vector<uint8_t> record(ProfileManager::BYTESIZE);
    std::copy_n(data, std::min(size, record.size()), record.begin());
    OXA_CORE->fileManager->writePackedFile(record.data(), uint32_t(record.size()), userFolderWithoutSlash(),
                                           getProfileFileName(), engine.keys.fileKey);
    ProfileManager profiles(engine.keys);
    for (int slot = 0; slot < ProfileManager::PROFILES; ++slot)
        profiles.getProfileName(slot);
    profiles.getCurrentProfile();
    return 0;
}
