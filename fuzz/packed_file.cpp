// A packed user file (the settings record, the profiles) as the file manager
// reads it from the user folder. The harness signs the input's digest first,
// as only a file written under the right key gets past it: the fuzzer then
// reaches the stored size and the compressed stream behind it.
#include "FuzzSupport.h"

#include "engine/base/FileManager.h"
#include "engine/base/Md5.h"
#include "engine/base/PackedFile.h"
#include "engine/base/StringUtil.h"
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileManager.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string name = u"Fuzz.pak";
    const std::u16string key = u"fuzz key";
    std::vector<uint8_t> file(data, data + size);
    if (file.size() > PACKED_FILE_HEADER_BYTESIZE)
        md5DigestKeyed(file.data() + PACKED_FILE_DIGEST_OFFSET, packedFileIntegrity(name, key),
                       file.data() + PACKED_FILE_HEADER_BYTESIZE, file.size() - PACKED_FILE_HEADER_BYTESIZE);
    const std::string path = writeScratchFile("Fuzz.pak", file);
    const std::u16string folder = utf8ToWide(path.substr(0, path.rfind('/')));
    FileManager files;
    std::vector<uint8_t> record(ProfileManager::BYTESIZE);
    for (const uint32_t expected : {uint32_t(GameConfiguration::BYTESIZE), uint32_t(ProfileManager::BYTESIZE)})
        files.readPackedFile(record.data(), expected, folder, name, key);
    return 0;
}
