/*
 * Holds a file's bytes in memory and keeps residentFileBytes in step as blocks come and go.
 */
#include "engine/object/MemoryFile.h"

#include "engine/base/FileManager.h"
#include "engine/base/Logger.h"
#include "engine/object/EngineObjects.h"

int32_t MemoryFile::residentFileBytes = 0;

MemoryFile::MemoryFile(int flags, const std::u16string& name) : name(name)
{
    if (OXA_OBJECTS->bEnableDelayedLoad && (flags & FLAG_DELAYED))
        OXA_OBJECTS->fileManager->verifyFile(name);
    else
        load();
}

MemoryFile::~MemoryFile()
{
    unload();
}

void MemoryFile::load()
{
    // Size zero stands for not loaded, so an empty file is read again on each call.
    if (block.size() > 0 || name.empty())
        return;
    if (!OXA_OBJECTS->fileManager->readAll(name, block)) {
        oxaLog(u"MemoryFile::load", u"Could not read all of '%s'.", name);
        // Dropping a partial read keeps unload from subtracting bytes that were never counted.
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
