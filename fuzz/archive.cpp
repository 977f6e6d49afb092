// A data archive as the file manager mounts it, then every entry the seeds
// name read through the directory, as the loader reads its resources.
#include "FuzzSupport.h"

#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string path = utf8ToWide(writeScratchFile("fuzz.dat", {data, size}));
    FileManager files;
    if (!files.useWad(path))
        return 0;
    for (const char16_t* name : {u"text.txt", u"pictures/noise.bin", u"empty"}) {
        MemoryBuffer bytes;
        if (files.fileExistsWad(name))
            files.readAll(name, bytes);
    }
    return 0;
}
