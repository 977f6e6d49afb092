/*
 * Links every class record into a list as it is constructed, then numbers the records by name for
 * the wire. buildClassArray has to run after the records are registered and before findByIndex can
 * find anything; findById walks the list itself and needs no numbering. Ancestry is a chain of
 * parent pointers, which isKindOf climbs by comparing addresses.
 */
#include "engine/object/RuntimeClass.h"

#include "engine/base/FormatString.h"

#include <algorithm>

RuntimeClass::RuntimeClass(uint32_t id, std::u16string name, const RuntimeClass* parent, ClassFactory factory,
                           RuntimeClassManager& registry)
    : name(std::move(name)), id(id), factory(factory), parent(parent == this ? nullptr : parent)
{
    registry.registerClass(*this);
}

RuntimeClass::RuntimeClass(uint32_t id, std::u16string name, const RuntimeClass* parent, ClassFactory factory)
    : RuntimeClass(id, std::move(name), parent, factory, *RuntimeClassManager::getInstance())
{
}

bool RuntimeClass::isKindOf(const RuntimeClass& other) const
{
    for (const RuntimeClass* record = this; record; record = record->parent) {
        if (record == &other)
            return true;
    }
    return false;
}

uint32_t RuntimeClass::idOfName(std::u16string_view name)
{
    uint32_t h = 0;
    // For "AB" this gives 65 * 33 + 66 = 2211.
    for (char16_t unit : name)
        h = h * 33 + uint32_t(unit);
    return h;
}

std::u16string RuntimeClass::nameOfId(uint32_t id)
{
    return formatString(u"_%08x", id);
}

RuntimeClassManager* RuntimeClassManager::getInstance()
{
    // Built by the first record's static initialiser, whatever the order in
    // which the initialisers of the program's files run.
    static RuntimeClassManager instance;
    return &instance;
}

void RuntimeClassManager::registerClass(RuntimeClass& record)
{
    // Only pointers are set, so a record can register during static initialisation without needing
    // any other record to be constructed yet.
    record.next = classList;
    classList = &record;
}

void RuntimeClassManager::buildClassArray()
{
    // A record registered after this point keeps index -1 and is found by id only.
    if (!classArray.empty())
        return;
    for (RuntimeClass* record = classList; record; record = record->next)
        classArray.push_back(record);
    // char16_t compares unsigned, so this is the ordinal order of the UTF-16
    // units, with a prefix before its extensions.
    const auto byName = [](const RuntimeClass* a, const RuntimeClass* b) { return a->name < b->name; };
    // List order follows static initialisation order, which can differ between builds; sorting
    // makes the index depend on the set of names alone.
    std::sort(classArray.begin(), classArray.end(), byName);
    const auto sameName = [](const RuntimeClass* a, const RuntimeClass* b) { return a->name == b->name; };
    // Equal names are neighbours after the sort, so comparing adjacent pairs finds every
    // duplicate.
    bBadClasses = std::adjacent_find(classArray.begin(), classArray.end(), sameName) != classArray.end();
    for (size_t i = 0; i < classArray.size(); ++i)
        classArray[i]->index = int(i);
}

const RuntimeClass* RuntimeClassManager::findByIndex(int index) const
{
    if (index < 0 || size_t(index) >= classArray.size())
        return nullptr;
    return classArray[size_t(index)];
}

const RuntimeClass* RuntimeClassManager::findById(uint32_t id) const
{
    for (const RuntimeClass* record = classList; record; record = record->next) {
        if (record->id == id)
            return record;
    }
    return nullptr;
}
