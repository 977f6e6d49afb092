/*
 * Keeps two maps in step, name to resource and resource to name, so that lookups work both ways.
 */
#include "engine/object/ResourceManager.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"

OXA_REGISTER_CLASS_NO_FACTORY(ResourceManager, ResourceManager);

ResourceManager::ResourceManager()
{
    oxaLog(u"ResourceManager::ResourceManager", u"Starting...");
}

ResourceManager::~ResourceManager()
{
    oxaLog(u"ResourceManager::~ResourceManager", u"Destroying %d resources.", count);
}

void ResourceManager::addResource(OxaBase* resource, const std::u16string& name)
{
    const auto& map = names;
    const std::u16string& key = name;
    // Checked first because emplace would silently keep the old entry and drop the new resource.
    OXA_ASSERT(map.find(key) == map.end());
    names.emplace(name, resource);
    resourceNames.emplace(resource, name);
    // Counts names, not resources: one resource under two names adds 2, while resourceNames keeps
    // a single entry for it.
    ++count;
}

OxaBase* ResourceManager::find(bool bFatal, const std::u16string& name) const
{
    const auto found = names.find(name);
    if (found != names.end())
        return found->second;
    if (bFatal)
        OXA_FATAL(u"Could not find resource '%s'.", name);
    return nullptr;
}

std::u16string ResourceManager::getName(const OxaBase* resource) const
{
    const auto found = resourceNames.find(resource);
    return found == resourceNames.end() ? std::u16string() : found->second;
}
