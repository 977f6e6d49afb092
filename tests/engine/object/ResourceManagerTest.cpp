/*
 * Checks a manager that maps names to resource objects, inside an engine built afresh for each
 * test. Tests add objects under names, then look them up by name or, in reverse, by object.
 * Messages and fatal errors are checked from outside, in the log file and in the child processes
 * of death tests.
 */
#include "engine/object/ResourceManager.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    // Members are built in this order: the engine needs the clock, and the reference needs the
    // engine's manager.
    FakeClock clock;
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    ResourceManager& resources = *engine->resourceManager;
    OxaBase texture;
    OxaBase sound;
};

TEST_F(ResourceManagerTest, FindsExactlyTheRegisteredNames)
{
    // A texture and its skins, as the loader registers them.
    resources.addResource(&texture, u"godcorona1");
    OxaBase skins[3];
    for (int i = 0; i < 3; ++i)
        resources.addResource(&skins[i], formatString(u"%s:%d", u"godcorona1", i));
    resources.addResource(&sound, u"atom");

    EXPECT_EQ(resources.find(true, u"godcorona1"), &texture);
    EXPECT_EQ(resources.find(true, u"godcorona1:2"), &skins[2]);
    EXPECT_EQ(resources.find(false, u"atom"), &sound);
    // Near misses: the empty name, a different case, a skin past the last, and a mere prefix of a
    // known name.
    for (const char16_t* missing : {u"", u"Atom", u"godcorona1:3", u"godcorona"})
        EXPECT_EQ(resources.find(false, missing), nullptr);
}

TEST_F(ResourceManagerTest, AResourceUnderTwoNamesKeepsItsFirstName)
{
    resources.addResource(&sound, u"click");
    resources.addResource(&sound, u"menuClick");
    EXPECT_EQ(resources.find(true, u"menuClick"), &sound);
    EXPECT_EQ(resources.getName(&sound), u"click");
    EXPECT_EQ(resources.getName(&texture), u"");
    EXPECT_EQ(resources.getName(nullptr), u"");
}

TEST_F(ResourceManagerTest, LogsItsStartAndTheNumberOfRegistrations)
{
    resources.addResource(&texture, u"a");
    resources.addResource(&texture, u"b");
    resources.addResource(&sound, u"c");
    // The closing line is written when the engine goes, so resources must not be used after this.
    engine.reset();
    const std::string log = readFileBytes(testUserFolder() + "Kestrov.log");
    EXPECT_NE(log.find("ResourceManager::ResourceManager(): Starting...\r\n"), std::string::npos);
    // Two names for texture and one for sound make 3, although only two objects are registered.
    EXPECT_NE(log.find("ResourceManager::~ResourceManager(): Destroying 3 resources.\r\n"), std::string::npos);
}

TEST_F(ResourceManagerTest, AMissingNameIsFatalWhenAskedToBe)
{
    EXPECT_EXIT(resources.find(true, u"godcorona1:0"), ::testing::ExitedWithCode(255),
                "Error: Could not find resource 'godcorona1:0'\\.\n Function: ResourceManager::find\\(\\)");
}

TEST_F(ResourceManagerTest, ANameRegisteredTwiceIsFatal)
{
    resources.addResource(&texture, u"atom");
    // The object differs from the first one; the taken name alone is fatal.
    EXPECT_EXIT(resources.addResource(&sound, u"atom"), ::testing::ExitedWithCode(255),
                "Statement: map\\.find\\(key\\) == map\\.end\\(\\)\n Function: ResourceManager::addResource");
}

}  // namespace
