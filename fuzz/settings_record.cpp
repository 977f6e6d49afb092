// The settings and high-score record (Kestrov.hst) as the game loads it at
// start-up. The input is the record itself: the harness writes it with the
// game's own writer under the file's key, so that every value reaches the
// reader, which must bring each into range.
#include "FuzzSupport.h"

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "game/records/GameConfiguration.h"
#include "game/records/UserFileUpgrade.h"
#include "support/FakeClock.h"

#include <algorithm>
#include <array>

namespace {

struct Engine {
    Engine() { useOwnUserFolder(); }
    FakeClock clock;
    Oxa engine{clock};
    const std::u16string key = readHighScoreFileKey();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine engine;
    std::array<uint8_t, GameConfiguration::BYTESIZE> record{};
    std::copy_n(data, std::min(size, record.size()), record.begin());
    OXA_CORE->fileManager->writePackedFile(record.data(), uint32_t(record.size()), userFolderWithoutSlash(),
                                           getHighScoreFileName(), engine.key);
    GameConfiguration configuration(engine.key, [] { return int64_t(1700000000); });
    configuration.toBytes();
    return 0;
}
