#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

const Manifest& gameManifest()
{
    static const Manifest loaded = [] {
        std::string error;
        std::optional<Manifest> parsed = loadManifest(FORGE_MANIFEST, error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? *parsed : Manifest{};
    }();
    return loaded;
}
