/*
 * Gives the tests a shared manifest and single textures forged from its entries, reporting
 * failures through GoogleTest.
 */
#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

const Manifest& gameManifest()
{
    // Initialised on the first call only, so after a failed read later callers get the empty
    // manifest without a new failure.
    static const Manifest loaded = [] {
        std::string error;
        std::optional<Manifest> parsed = loadManifest(FORGE_MANIFEST, error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? *parsed : Manifest{};
    }();
    return loaded;
}

ForgedTexture forged(const char* name)
{
    const ManifestEntry* entry = gameManifest().find(name);
    EXPECT_NE(entry, nullptr) << name;
    std::optional<ForgedTexture> texture = forgeTexture(*entry);
    EXPECT_TRUE(texture) << name;
    return std::move(*texture);
}
