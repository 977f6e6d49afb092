#include "engine/core/MemoryFile.h"

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oxa.h"

int32_t MemoryFile::residentFileBytes = 0;

MemoryFile::MemoryFile(int flags, const std::u16string& name) : name(name)
{
    if (OXA->bEnableDelayedLoad && (flags & FLAG_DELAYED))
        OXA->fileManager->verifyFile(name);
    else
        load();
}

MemoryFile::~MemoryFile()
{
    unload();
}

void MemoryFile::load()
{
    if (block.size() > 0 || name.empty())
        return;
    if (!OXA->fileManager->readAll(name, block)) {
        oxaLog(u"MemoryFile::load", u"Could not read all of '%s'.", name);
        block = MemoryBuffer();
        return;
    }
    residentFileBytes += int32_t(block.size());
}

void MemoryFile::unload()
{
    if (block.size() == 0)
        return;
    residentFileBytes -= int32_t(block.size());
    block = MemoryBuffer();
}
