// The data the build puts beside the program, read the way the game reads
// it: through the file manager from the archives in the program folder.

#include "FontCells.h"
#include "FontForge.h"
#include "FontIcons.h"
#include "ForgeManifest.h"
#include "Manifest.h"

#include "engine/base/FileManager.h"
#include "engine/base/Language.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "platform/Mixer.h"
#include "platform/OggDecoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace {

std::vector<std::u16string> archiveNames()
{
    std::vector<std::u16string> names = {u"Kestrov.dat", u"Kestrov.dat.language.v2"};
    for (const int codePage : FONT_CODE_PAGES)
        names.push_back(u"Kestrov.dat." + widen(std::to_string(codePage).c_str()));
    return names;
}

class ForgedDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        files = std::make_unique<FileManager>();
        for (const std::u16string& name : archiveNames()) {
            const std::u16string path = getExecutableFolder() + name;
            // The build makes them (target forge_data) before the tests run.
            if (!fileExists(path)) {
                missing = wideToUtf8(path);
                return;
            }
            files->useWad(path);
        }
    }

    static void TearDownTestSuite() { files.reset(); }

    void SetUp() override { ASSERT_TRUE(missing.empty()) << missing << " has not been built"; }

    static std::vector<uint8_t> read(const std::string& name)
    {
        MemoryBuffer buffer;
        if (!files->fileExists(utf8ToWide(name)) || !files->readAll(utf8ToWide(name), buffer))
            return {};
        return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
    }

    static FontCells loadFont(const BitmapFontSpec& font, int codePage)
    {
        FontCells cells(font.firstPosition);
        for (int page = 1;; ++page) {
            const std::string file = fontPageFile(codePage, font, page);
            const std::vector<uint8_t> image = read(file);
            if (image.empty())
                break;
            PixelImage decoded;
            std::u16string error;
            const std::optional<SkinDescription> description = SkinDescription::decodePreload(read(file + ".preload"));
            EXPECT_TRUE(decoded.loadTGA(image, 0, error)) << file;
            EXPECT_TRUE(description) << file;
            if (description)
                cells.addPage(std::move(decoded), *description);
        }
        return cells;
    }

    static inline std::unique_ptr<FileManager> files;
    static inline std::string missing;
};

TEST_F(ForgedDataTest, EveryManifestTextureDecodesWithItsFrames)
{
    for (const ManifestEntry* entry : gameManifest().textures()) {
        SCOPED_TRACE(entry->name);
        const std::vector<uint8_t> image = read(entry->file);
        const std::vector<uint8_t> preload = read(entry->file + ".preload");
        if (image.empty()) {
            ADD_FAILURE() << entry->file << " is missing";
            continue;
        }
        PixelImage decoded;
        std::u16string error;
        const bool jpeg = entry->file.ends_with(".jpg");
        EXPECT_TRUE(jpeg ? decoded.loadJPG(image, 0, error) : decoded.loadTGA(image, 0, error)) << wideToUtf8(error);
        const std::optional<SkinDescription> description = SkinDescription::decodePreload(preload);
        if (!description) {
            ADD_FAILURE() << entry->file << " has no skin description";
            continue;
        }
        EXPECT_EQ(int(description->skins.size()), entry->frames);
        EXPECT_EQ(description->imageWidth, decoded.width);
        EXPECT_EQ(description->imageHeight, decoded.height);
    }
}

// A shape that runs past its frame is cut off straight at the frame's edge,
// and the game shows the cut: a chick's wings once showed as two yellow
// rectangles, and the egg city's faint glow as straight sides. So nothing
// that shows, however faint, lies on a frame's outermost pixels, except in
// the pictures that fill their frame or end at its edge by design.
TEST_F(ForgedDataTest, NoPictureIsCutOffByItsFrame)
{
    static const std::set<std::string> reachTheEdge = {
        // Frames, panels and gauges that the code stretches over an area.
        "hud", "hudDestruction", "percentageBar", "progressBoss",
        // Strips that the code stretches or bends along their length.
        "energyPull", "energyPull2", "ironchefArm", "lightning", "plasmaSmooth", "thickLaserRed",
        // Light streaks that end in a point on the frame's edge.
        "flare4", "flareMy", "glint", "spark", "sparkB",
        // Their point of use lies on the frame's edge: the pointer's tip, the
        // pin's needle, the bounds the debug circle shows, the horizon the
        // Earth rises over.
        "mousePointer", "pushpin", "debugCircle", "earth"};
    // About 3% cover: a glow's straight cut shows on the dark field from
    // there on.
    constexpr uint32_t VISIBLE = 8;
    for (const ManifestEntry* entry : gameManifest().textures()) {
        if (entry->bTileable || entry->file.ends_with(".jpg") || entry->name.starts_with("gui-") ||
            reachTheEdge.contains(entry->name))
            continue;
        SCOPED_TRACE(entry->name);
        PixelImage decoded;
        std::u16string error;
        ASSERT_TRUE(decoded.loadTGA(read(entry->file), 0, error)) << wideToUtf8(error);
        const std::optional<SkinDescription> description = SkinDescription::decodePreload(read(entry->file + ".preload"));
        ASSERT_TRUE(description);
        for (size_t frame = 0; frame < description->skins.size(); ++frame) {
            const SkinRegion& skin = description->skins[frame];
            ASSERT_TRUE(skin.left >= 0 && skin.top >= 0 && skin.width > 0 && skin.height > 0 &&
                        skin.left + skin.width <= decoded.width && skin.top + skin.height <= decoded.height);
            const auto shows = [&](int x, int y) {
                return decoded.pixel(skin.left + x, skin.top + y) >> 24 >= VISIBLE;
            };
            int cut = 0;
            for (int x = 0; x < skin.width; ++x)
                cut += shows(x, 0) + shows(x, skin.height - 1);
            for (int y = 1; y < skin.height - 1; ++y)
                cut += shows(0, y) + shows(skin.width - 1, y);
            EXPECT_EQ(cut, 0) << "frame " << frame;
        }
    }
}

TEST_F(ForgedDataTest, EveryManifestSoundAndStreamDecodes)
{
    int count = 0;
    for (const ManifestEntry& entry : gameManifest().entries) {
        if (entry.kind == ManifestEntry::Kind::Texture || entry.kind == ManifestEntry::Kind::Group)
            continue;
        SCOPED_TRACE(entry.name);
        ++count;
        const std::vector<uint8_t> bytes = read(entry.file);
        platform::OggDecoder decoder;
        if (bytes.empty() || decoder.open(bytes) != platform::AudioError::Ok) {
            ADD_FAILURE() << entry.file << " is missing or does not decode";
            continue;
        }
        EXPECT_GT(decoder.lengthFrames(), 0);
        std::vector<float> frames(size_t(decoder.channels()) * 256);
        EXPECT_GT(decoder.read(frames.data(), 256), 0);
    }
    EXPECT_GT(count, 0);
}

// A busy wave as the game plays it: the star system's music at the default
// music volume, the player's gun at its full rate, and enemies hit and dying
// across the screen, every sound at full volume and spread over the stereo
// field. The mix must keep clear of full scale, where the output clips.
TEST_F(ForgedDataTest, ABusyWaveMixesWithoutClipping)
{
    constexpr int RATE = 22050;
    // The default settings: sounds 24 of 24, music 15 of 24.
    constexpr float SOUND_VOLUME = 1.0f;
    constexpr float MUSIC_VOLUME = 15.0f / 24.0f;
    constexpr double SECONDS = 8;
    // What the mix may reach: 1 dB below full scale.
    const float LIMIT = float(std::pow(10.0, -1.0 / 20));

    struct Voice {
        const char* name;
        double start, every;  // seconds
        int maxPlaybacks;
    };
    constexpr Voice VOICES[] = {
        {"sfx/(defaultweapon).ogg", 0.0, 1.0 / 6, 3},      {"sfx/gromlet1a(die).ogg", 0.05, 0.5, 2},
        {"sfx/gromlet2b(die).ogg", 0.3, 0.5, 2},           {"sfx/gromlet1b1(pluck).ogg", 0.12, 0.35, 2},
        {"sfx/gromlet3b1(pluck).ogg", 0.27, 0.45, 2},      {"sfx/chickDie1.ogg", 0.4, 0.8, 2},
        {"sfx/(mediumExplosion).ogg", 0.9, 1.7, 2},        {"sfx/(ricochet1).ogg", 0.6, 0.9, 2},
    };
    platform::Mixer mixer(RATE);
    mixer.setGroupVolume(platform::VolumeGroup::Samples, SOUND_VOLUME);
    mixer.setGroupVolume(platform::VolumeGroup::Streams, MUSIC_VOLUME);
    std::vector<float> ramp(2 * 256);
    mixer.render(ramp.data(), 256);

    const std::vector<uint8_t> music = read("sfx/music/QZ5Ingame1.ogg");
    ASSERT_FALSE(music.empty());
    const platform::AudioHandle stream = mixer.createStream(music, true);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(mixer.play(stream, true));
    std::vector<platform::AudioHandle> samples;
    for (const Voice& voice : VOICES) {
        const std::vector<uint8_t> bytes = read(voice.name);
        ASSERT_FALSE(bytes.empty()) << voice.name;
        samples.push_back(mixer.loadSample(bytes, voice.maxPlaybacks, false));
        ASSERT_NE(samples.back(), 0u) << voice.name;
    }

    constexpr int STEP = RATE / 100;
    std::vector<float> out(2 * STEP);
    std::vector<double> next;
    for (const Voice& voice : VOICES)
        next.push_back(voice.start);
    float peak = 0;
    int shot = 0;
    for (int frame = 0; frame < int(SECONDS * RATE); frame += STEP) {
        const double now = double(frame) / RATE;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (now < next[i])
                continue;
            next[i] += VOICES[i].every;
            const platform::AudioHandle channel = mixer.newChannel(samples[i]);
            // Across the screen and a little off pitch, as positioned sounds are.
            mixer.setAttribute(channel, platform::ChannelAttribute::Pan, float(std::sin(++shot * 2.1)) * 0.8f);
            mixer.setAttribute(channel, platform::ChannelAttribute::Frequency, 1.0f + 0.1f * float(std::cos(shot)));
            mixer.play(channel, true);
        }
        mixer.render(out.data(), STEP);
        for (float value : out)
            peak = std::max(peak, std::fabs(value));
    }
    EXPECT_LT(peak, LIMIT) << "the mix peaks at " << 20 * std::log10(peak) << " dBFS";
}

// What one code page's fonts must show: every character of the texts of the
// languages written in it, composed letters through their base and accent.
struct Needs {
    std::set<char16_t> characters;
    std::set<char16_t> composed;
};

std::map<int, Needs> charactersByCodePage()
{
    const Language language;
    std::map<int, Needs> needs;
    for (int row = 0; row < Language::LANGUAGE_COUNT; ++row) {
        const int codePage = int(toDouble(language.getText(row, TextId::LANGUAGECODEPAGE)));
        const bool composes = std::u16string_view(language.getText(row, TextId::LANGUAGECOMPOSITECHARS)) == u"Yes";
        Needs& page = needs[codePage];
        for (int id = 0; id < TEXT_ID_COUNT; ++id)
            for (const char16_t* c = language.getText(row, TextId(id)); *c; ++c)
                (composes ? page.composed : page.characters).insert(*c);
    }
    return needs;
}

int positionOf(const CodePage& page, char16_t character)
{
    for (int position = 0; position < 256; ++position)
        if (page.characters[size_t(position)] == character)
            return position;
    return -1;
}

// A character shows when its cell has ink; a blank needs only its cell.
void expectShows(const FontCells& cells, const CodePage& page, char16_t character)
{
    const int position = positionOf(page, character);
    ASSERT_GE(position, 0) << "U+" << std::hex << int(character) << " is not in the code page";
    const FontCells::Cell* cell = cells.at(position);
    ASSERT_NE(cell, nullptr) << "no cell for U+" << std::hex << int(character);
    if (character != 0xA0) {
        EXPECT_TRUE(cell->hasInk()) << "empty cell for U+" << std::hex << int(character);
    }
}

TEST_F(ForgedDataTest, EachCodePagesFontsHoldEveryCharacterOfItsLanguages)
{
    const std::map<int, Needs> needs = charactersByCodePage();
    for (const auto& [codePage, need] : needs) {
        SCOPED_TRACE(codePage);
        ASSERT_NE(std::find(FONT_CODE_PAGES.begin(), FONT_CODE_PAGES.end(), codePage), FONT_CODE_PAGES.end());
        const CodePage& page = *findCodePage(codePage);
        for (const BitmapFontSpec& font : bitmapFonts()) {
            SCOPED_TRACE(font.name);
            const FontCells cells = loadFont(font, codePage);
            ASSERT_EQ(cells.count(), 256 - font.firstPosition);
            const auto shows = [&](char16_t character) {
                // The space and the colour marker draw nothing; the tiny
                // font starts after the icons.
                if (character == u' ' || character == 0x1E || character < font.firstPosition)
                    return;
                expectShows(cells, page, character);
            };
            for (const char16_t character : need.characters)
                shows(character);
            for (const char16_t character : need.composed) {
                const auto composite = std::find_if(compositeChars(codePage).begin(), compositeChars(codePage).end(),
                                                    [&](const CompositeChar& c) { return c.target == character; });
                if (!font.bComposes || composite == compositeChars(codePage).end()) {
                    shows(character);
                    continue;
                }
                expectShows(cells, page, composite->accent);
                const FontCells::Cell* base = cells.at(composite->base);
                EXPECT_TRUE(base && base->hasInk()) << "no base letter for U+" << std::hex << int(character);
            }
        }
    }
}

TEST_F(ForgedDataTest, StaticSettingsHoldEveryKeyTheProgramReads)
{
    const std::string path = wideToUtf8(getExecutableFolder()) + "Kestrov.cfg.static";
    const std::string bytes = readFileBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Every line ends in CR LF.
    size_t lines = 0;
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1), ++lines)
        EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r');
    EXPECT_GE(lines, 8u);

    MemoryBuffer block;
    block.append(bytes.data(), uint32_t(bytes.size()));
    MemoryIniFile settings(block);
    EXPECT_EQ(settings.getInt(u"Language", u"singleLanguage"), -1);
    // A language is offered exactly when all its texts are written.
    const std::u16string mask = settings.getString(u"Language", u"languageMask");
    ASSERT_EQ(mask.size(), size_t(Language::LANGUAGE_COUNT));
    EXPECT_EQ(mask.substr(0, 3), u"111");
    const Language language;
    for (int row = 0; row < Language::LANGUAGE_COUNT; ++row) {
        bool complete = true;
        for (int id = 0; id < TEXT_ID_COUNT; ++id)
            complete = complete && language.hasText(row, TextId(id));
        EXPECT_EQ(mask[size_t(row)] == u'1', complete) << row;
    }
    EXPECT_FALSE(settings.getBool(u"Edition", u"bHoliday"));
    EXPECT_EQ(settings.getString(u"Edition", u"bHoliday"), u"No");
    EXPECT_EQ(settings.getInt(u"Graphics", u"ditherDepth"), 32);
    EXPECT_EQ(settings.getInt(u"Graphics", u"hq2x"), 1);
    EXPECT_EQ(settings.getString(u"UserFiles", u"highScoreFileKey"), u"4.22");
    EXPECT_EQ(settings.getString(u"UserFiles", u"profileFileKey"), u"4.22");
    EXPECT_EQ(settings.getInt(u"UserFiles", u"savegameSalt"), 0x3A61C5D7);
    EXPECT_EQ(settings.getString(u"UserFiles", u"keyWordText"), u"Kestrov career ledger");
}

}  // namespace
