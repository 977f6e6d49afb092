#include "AudioForge.h"
#include "OggCodec.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace forge::audio;

namespace {

const AudioEntry& entryNamed(const std::string& name)
{
    for (const AudioEntry& entry : audioCatalog())
        if (name == entry.name)
            return entry;
    ADD_FAILURE() << "no entry " << name;
    return audioCatalog().front();
}

// The 99th percentile of the step between neighbouring samples: how far the
// signal normally moves from one sample to the next.
float typicalStep(const Samples& s)
{
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    return steps[steps.size() * 99 / 100];
}

double seconds(const Samples& s)
{
    return static_cast<double>(s.size()) / SAMPLE_RATE;
}

} // namespace

TEST(AudioCatalog, HoldsTheLoaderTableAndTheNamesItMisses)
{
    std::set<std::string> names;
    std::map<std::string, std::set<std::string>> namesByFile;
    int loaderSounds = 0, loaderStreams = 0;
    std::set<std::string> unlisted;
    for (const AudioEntry& entry : audioCatalog()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
        std::string file = entry.file;
        EXPECT_EQ(file.rfind("sfx/", 0), 0u) << file;
        EXPECT_EQ(file.substr(file.size() - 4), ".ogg") << file;
        EXPECT_GT(std::string(entry.role).size(), 5u) << entry.name;
        namesByFile[file].insert(entry.name);
        if (!entry.inLoaderTable)
            unlisted.insert(entry.name);
        else if (entry.kind == AudioKind::Sound)
            ++loaderSounds;
        else
            ++loaderStreams;
    }
    EXPECT_EQ(loaderSounds, 140);
    EXPECT_EQ(loaderStreams, 11);
    EXPECT_EQ(unlisted, (std::set<std::string>{"musicWin", "musicGameRetro", "soundHallelujah", "supernovaBlast"}));
    // Only the menu music and the theme share a file.
    for (const auto& [file, users] : namesByFile)
        if (users.size() > 1) {
            EXPECT_EQ(users, (std::set<std::string>{"musicMenu", "musicTheme"})) << file;
        }
}

TEST(AudioCatalog, EveryGroupFindsItsMembersByNumber)
{
    std::set<std::string> sounds;
    for (const AudioEntry& entry : audioCatalog())
        if (entry.kind == AudioKind::Sound)
            sounds.insert(entry.name);
    EXPECT_EQ(soundGroups().size(), 11u);
    for (const SoundGroupEntry& group : soundGroups()) {
        SCOPED_TRACE(group.name);
        int found = 0;
        while (sounds.count(group.memberBase + std::to_string(found + 1)))
            ++found;
        EXPECT_EQ(found, group.members);
        EXPECT_EQ(sounds.count(group.name), 0u);
    }
}

// Checks every file of the whole catalogue, as the build forged it for the
// data archive, as the game will read it: decodable, the right shape and
// length, unclipped, audible, and seamless where it loops. (Forging the
// catalogue again here took a minute of processor time under the
// sanitizers; SameSourcesGiveSameBytes holds that forging gives the same
// bytes each time.)
TEST(AudioForge, EveryFileDecodesCleanly)
{
    for (const AudioEntry& entry : audioCatalog()) {
        SCOPED_TRACE(entry.name);
        const std::string file = readFileBytes(std::string(KESTROV_FORGED_AUDIO) + "/" + entry.file);
        ASSERT_FALSE(file.empty());
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        EXPECT_EQ(oggSampleRate(bytes), SAMPLE_RATE);
        std::vector<Samples> channels = decodeOgg(bytes);
        bool music = entry.kind == AudioKind::Stream;
        ASSERT_EQ(channels.size(), music ? 2u : 1u);

        double length = seconds(channels[0]);
        if (music && entry.loop) {
            EXPECT_GE(length, 30.0);
            EXPECT_LE(length, 90.0);
        } else if (music) {
            EXPECT_GE(length, 2.0);
            EXPECT_LE(length, 12.0);
        } else {
            EXPECT_GE(length, entry.loop ? 0.4 : 0.03);
            EXPECT_LE(length, 9.0);
        }

        for (const Samples& channel : channels) {
            EXPECT_LT(peak(channel), 0.97f);
            if (std::string(entry.name) == "silence") {
                EXPECT_EQ(peak(channel), 0.0f);
            } else {
                // Audible, at the level that leaves a busy mix its headroom.
                EXPECT_GT(rms(channel), 0.012f);
            }
            if (entry.loop) {
                EXPECT_LE(std::fabs(channel.back() - channel.front()), 3.0f * typicalStep(channel) + 0.01f);
            }
        }
    }
}

TEST(AudioForge, SameSourcesGiveSameBytes)
{
    for (const char* name : {"explosionBoss", "gromletPluck3", "soundMinorWin"}) {
        SCOPED_TRACE(name);
        const AudioEntry& entry = entryNamed(name);
        std::vector<uint8_t> first = forgeEntry(entry);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, forgeEntry(entry));
    }
}

TEST(AudioForge, SoundsOfAFamilyDiffer)
{
    // The game picks group members at random: they must not be copies.
    for (const SoundGroupEntry& group : soundGroups()) {
        SCOPED_TRACE(group.name);
        std::vector<Samples> first = renderEntry(entryNamed(group.memberBase + std::string("1")));
        std::vector<Samples> second = renderEntry(entryNamed(group.memberBase + std::string("2")));
        EXPECT_NE(first, second);
    }
}
