/*
 * Indexes the resource table's non-texture entries by UTF-8 name, then looks up each catalogue
 * entry and sound group there and compares kind and file, and for catalogue entries the loop flag.
 * A failed lookup exposes a name the game does not load; the closing count exposes one the
 * synthesiser does not make.
 */
#include "AudioCatalog.h"

#include "engine/base/StringUtil.h"
#include "game/app/ResourceTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace forge::audio;

namespace {

// The synthesiser makes exactly the sounds, streams and groups that the
// game's resource table loads, from the same files.
TEST(AudioCatalogTable, SynthesisesWhatTheResourceTableLoads)
{
    std::map<std::string, const ResourceEntry*> table;
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind != ResourceEntry::Kind::Texture)
            table[wideToUtf8(entry.name)] = &entry;
    }
    size_t matched = 0;
    for (const AudioEntry& audio : audioCatalog()) {
        SCOPED_TRACE(audio.name);
        const auto found = table.find(audio.name);
        ASSERT_NE(found, table.end());
        const ResourceEntry& entry = *found->second;
        EXPECT_EQ(entry.kind, audio.kind == AudioKind::Sound ? ResourceEntry::Kind::Sound : ResourceEntry::Kind::Stream);
        EXPECT_EQ(wideToUtf8(entry.file), audio.file);
        EXPECT_EQ(entry.bLoop, audio.loop);
        ++matched;
    }
    for (const SoundGroupEntry& group : soundGroups()) {
        SCOPED_TRACE(group.name);
        const auto found = table.find(group.name);
        ASSERT_NE(found, table.end());
        EXPECT_EQ(found->second->kind, ResourceEntry::Kind::SoundGroup);
        EXPECT_EQ(wideToUtf8(found->second->file), group.memberBase);
        ++matched;
    }
    // Each counted entry was found in the table, so with distinct names equal totals mean that no
    // table entry is left without a forged counterpart.
    EXPECT_EQ(matched, table.size());
}

}  // namespace
