// A settings file (the fixed settings beside the program, the user's
// settings) as the engine parses it, then read the way its classes read
// their keys.
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryBuffer block;
    block.append(data, uint32_t(size));
    MemoryIniFile settings(block);
    for (const auto& [section, key] : {std::pair<std::u16string, std::u16string>{u"Oxa", u"debugCode"},
                                       {u"WebServices", u"host"},
                                       {u"WebServices", u"connectTimeoutMs"},
                                       {u"Network", u"port"},
                                       {u"Display", u"fullscreen"}}) {
        settings.readString(section, key, u"");
        settings.readInt(section, key, 0);
        settings.readDouble(section, key, 0);
        settings.readBool(section, key, false);
    }
    return 0;
}
