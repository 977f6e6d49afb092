/*
 * Runs the engine against a fake clock and checks its modes, settings, random numbers, shutdown
 * and process tree. Much of the evidence is text: the engine writes its log and settings to the
 * test user folder, and the helpers here read them back. Settings are saved when an engine is
 * destroyed, so tests that look at the file end the engine first. Modes count down from 3
 * (running) through 2 (paused) to 1 (frozen), and listeners hear of one step at a time. Objects
 * register with the engine that exists, so it is built before them.
 */
#include "engine/app/Oxa.h"

#include "engine/base/Logger.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TimeKeeper.h"
#include "engine/object/OxaProcessEntry.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// An engine object that notes every mode step it hears of.
class ModeListener : public OxaBase {
public:
    // Keeps a reference, so the string must outlive the listener; the fixture declares the journal
    // first for that reason.
    explicit ModeListener(std::string& journal) : journal(journal) {}
    void onOXAmodeChange(int oldMode, int newMode) override
    {
        // One entry per step, as in "3>2 ", so a change over two steps leaves two entries in the
        // order they happened.
        journal += std::to_string(oldMode) + ">" + std::to_string(newMode) + " ";
    }

private:
    std::string& journal;
};

// A root that counts the frames that tick it.
class CountingRoot : public OxaBase {
public:
    void tick(double time, double dt) override
    {
        ++ticks;
        OxaBase::tick(time, dt);
    }
    int ticks = 0;
};

std::string logText()
{
    return readFileBytes(testUserFolder() + "Kestrov.log");
}

// The log's lines from the first that contains `from`, without their time
// prefix.
std::vector<std::string> logLinesFrom(const std::string& from)
{
    // Stays empty when the text isn't found, which is why callers check the size before they
    // index.
    std::vector<std::string> lines;
    const std::string text = logText();
    size_t start = text.find(from);
    if (start == std::string::npos)
        return lines;
    // Backs up to the start of the line that holds the match. On the log's first line rfind gives
    // npos, and adding 1 wraps it to 0, the start of the text.
    start = text.rfind('\n', start) + 1;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end - start);
        // Cuts through the first tab. A line without one is kept whole by the same wrap from npos
        // to 0.
        lines.push_back(line.substr(line.find('\t') + 1));
        if (end == std::string::npos)
            break;
        // Steps over the two characters of the line end. After a final line end this equals the
        // text's size, so no empty last line is added.
        start = end + 2;
    }
    return lines;
}

void writeUserSettings(const std::string& content)
{
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // content is on disk before an engine is built to read it.
    std::ofstream(wideToUtf8(getUserConfigPath()), std::ios::binary) << content;
}

// Member order matters here. The engine comes after the clock it uses and before the listener and
// root that register with it; destruction runs in reverse, so both objects go while the engine
// still exists.
class OxaModeTest : public ::testing::Test {
protected:
    FakeClock clock;
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    std::string journal;
    ModeListener listener{journal};
    CountingRoot root;
};

TEST_F(OxaModeTest, LosingFocusPausesInOneFrameThenDrawsWithoutTicking)
{
    engine->frame(&root);
    ASSERT_EQ(root.ticks, 1);
    ASSERT_EQ(engine->frameNumber, 1);

    engine->bHasFocus = false;
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_PAUSED);
    EXPECT_EQ(journal, "3>2 ");
    EXPECT_EQ(root.ticks, 1) << "the frame that changes the mode does nothing else";

    // Measured around the second unfocused frame, because the first one spends itself on the mode
    // change and doesn't sleep.
    const double before = engine->timeKeeper->getPhysicalTime();
    engine->frame(&root);
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(engine->frameNumber, 1);
    EXPECT_NEAR(engine->timeKeeper->getPhysicalTime() - before, 0.5, 0.01) << "a paused frame sleeps 500 ms";

    const std::vector<std::string> lines = logLinesFrom("Change request from 3 to 2");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[0].find("Oxa::changeOXAmode(): Change request from 3 to 2 (t="), std::string::npos);
    EXPECT_EQ(lines[1], "Oxa::changeOXAmode(): Changing mode from 3 to 2.");
    // The clock and every engine object: the devices', the listener and the root.
    EXPECT_EQ(lines[2], "Oxa::changeOXAmode(): Notifying " + std::to_string(engine->engineObjects.countChildren() + 1) +
                            " objects.");
    // The time at the end varies, so it is copied from the line itself; the comparison then covers
    // the wording before it.
    EXPECT_EQ(lines[3], "TimeKeeper::onOXAmodeChange(): Starting to discard time at " +
                            lines[3].substr(lines[3].rfind(' ') + 1));
    EXPECT_EQ(lines[4], "Oxa::changeOXAmode(): Mode change complete.");
}

TEST_F(OxaModeTest, RegainingFocusResumesInOneFrameAndTheNextTicks)
{
    engine->bHasFocus = false;
    engine->frame(&root);
    // This paused frame sleeps the half second that the log later reports as discarded.
    engine->frame(&root);
    engine->bHasFocus = true;
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_OK);
    EXPECT_EQ(journal, "3>2 2>3 ");
    EXPECT_EQ(root.ticks, 0);
    engine->frame(&root);
    EXPECT_EQ(root.ticks, 1);
    EXPECT_NE(logText().find("TimeKeeper::onOXAmodeChange(): Discarded time is now 0.5"), std::string::npos)
        << "the paused time is cut out of the engine clock";
}

TEST_F(OxaModeTest, APausedEngineKeepsTickingWhenAskedTo)
{
    engine->bTickWhilePaused = true;
    engine->bHasFocus = false;
    // The first frame goes to the mode change, so three frames give two ticks and a frame number
    // of 2.
    engine->frame(&root);
    engine->frame(&root);
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_PAUSED);
    EXPECT_EQ(root.ticks, 2);
    EXPECT_EQ(engine->frameNumber, 2);
}

TEST_F(OxaModeTest, ModesChangeOneStepAtATime)
{
    // A direct request walks through both steps within the one call, passing 2 on its way to 1,
    // whereas frame() climbs back one step per call.
    engine->changeOXAmode(Oxa::MODE_FROZEN);
    EXPECT_EQ(journal, "3>2 2>1 ");

    journal.clear();
    engine->changeOXAmode(Oxa::MODE_FROZEN);
    EXPECT_EQ(journal, "") << "a request for the current mode notifies nobody";
    EXPECT_NE(logText().find("Change request from 1 to 1 (t="), std::string::npos);

    // Back up needs a frame per step, and focus for the first.
    engine->bHasFocus = false;
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_FROZEN);
    engine->bHasFocus = true;
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_PAUSED);
    engine->frame(&root);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_OK);
    EXPECT_EQ(journal, "1>2 2>3 ");
    EXPECT_EQ(root.ticks, 0);
}

TEST_F(OxaModeTest, ARestartOfTheGraphicsDropsToFrozenAfterTheFrame)
{
    // The flag is handled after the tick, so this frame still counts one. It then drops two modes
    // at once, and the flag is cleared so that the next frame doesn't drop again.
    engine->bRestartGraphics = true;
    engine->frame(&root);
    EXPECT_EQ(root.ticks, 1);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_FROZEN);
    EXPECT_FALSE(engine->bRestartGraphics);
}

TEST_F(OxaModeTest, NoModeChangesDuringShutdown)
{
    engine->bShutdown = true;
    engine->changeOXAmode(Oxa::MODE_PAUSED);
    EXPECT_EQ(engine->oxaMode, Oxa::MODE_OK);
    EXPECT_EQ(journal, "");
    EXPECT_NE(logText().find("Oxa::changeOXAmode(): Shutdown in progress -- ignoring."), std::string::npos);
}

TEST_F(OxaModeTest, TickedFramesKeepTheirStatistics)
{
    engine->frame(&root);
    // The 20 ms set by hand come on top of roughly 1 ms that passes in the frame itself, hence the
    // 0.021 in the expected rate, about 47.6 frames a second.
    clock.advance(0.02);
    engine->frame(&root);
    EXPECT_NEAR(engine->framesPerSecond, 1 / 0.021, 1) << "from the end of one frame to the end of the next";
    EXPECT_EQ(engine->frameNumber, 2);
    EXPECT_NEAR(engine->getFrameDelta(), 0.0205, 0.0015) << "from one wait's end to the next";
}

TEST(OxaRandomTest, IsTheLinearCongruentialGeneratorsHighHalf)
{
    FakeClock clock;
    Oxa engine(clock);
    // Seeded after the engine is built, so its construction can't shift the sequence. The values
    // fit a multiplier of 214013 and an increment of 2531011: seed 1 becomes 2745024, and 2745024
    // / 65536 is 41. Results such as 51235 lie above 32767, so all 16 upper bits are kept, not 15.
    oxaRandomSeed = 1;
    EXPECT_EQ(oxaRandom(), 41);
    EXPECT_EQ(oxaRandom(), 51235);
    EXPECT_EQ(oxaRandom(), 6334);
    EXPECT_EQ(oxaRandom(), 59268);
}

TEST(OxaSettingsTest, AFirstRunWritesTheDefaultsAndASecondReadsThemBack)
{
    FakeClock clock;
    auto engine = std::make_unique<Oxa>(clock);
    EXPECT_TRUE(engine->bReleaseMode);
    EXPECT_EQ(engine->defaultLanguage, -2);
    // Differs from the initial -2, so finding 4 in the file and in the second engine proves that
    // the value was saved and read.
    engine->defaultLanguage = 4;
    // Destroying the engine writes the file, so this has to come before the read.
    engine.reset();
    const std::string written = readFileBytes(testUserFolder() + "Kestrov.cfg");
    // Compares everything ahead of the audio section byte for byte: the UTF-8 byte order mark, the
    // order of sections and keys, and the CR LF line ends. Changing a default or adding a key here
    // means updating this text.
    EXPECT_EQ(written.substr(0, written.find("[OxaAudio]")),
              "\xEF\xBB\xBF[FontCache]\r\ncacheTTLframes=2\r\n\r\n"
              "[Oxa]\r\nbEnableDelayedLoad=Yes\r\nbTickWhilePaused=No\r\ndebugCode=1\r\ndebugLevel=0\r\n"
              "defaultLanguage=4\r\nwarning=Do NOT modify this file unless you are explicitly instructed to do "
              "so!\r\n\r\n");
    for (const char* section : {"[OxaAudio]\r\n", "[OxaGraphics]\r\n", "[OxaNetwork]\r\n"})
        EXPECT_NE(written.find(section), std::string::npos) << "each device stores its defaults: " << section;

    engine = std::make_unique<Oxa>(clock);
    EXPECT_EQ(engine->defaultLanguage, 4);
    EXPECT_FALSE(engine->bTickWhilePaused);
    EXPECT_TRUE(engine->bEnableDelayedLoad);
}

TEST(OxaSettingsTest, OnlyTheAccessCodeLeavesReleaseMode)
{
    FakeClock clock;
    struct Case {
        const char* debugCode;
        bool bReleaseMode;
        int debugLevel;
    };
    // A wrong or empty code leaves release mode on, where the debug level reads 0 whatever the
    // file says. The tick setting isn't tied to the code and is Yes in all three cases.
    for (const Case& c : {Case{"31862", false, 7}, Case{"31861", true, 0}, Case{"", true, 0}}) {
        writeUserSettings(std::string("[Oxa]\r\ndebugLevel=7\r\nbTickWhilePaused=Yes\r\ndebugCode=") + c.debugCode +
                          "\r\n");
        {
            // The inner scope ends the engine, which saves the settings before the file is
            // checked. The saved level must still be 7 even where the engine itself ran with 0.
            Oxa engine(clock);
            EXPECT_EQ(engine.bReleaseMode, c.bReleaseMode) << c.debugCode;
            EXPECT_EQ(engine.debugLevel, c.debugLevel) << c.debugCode;
            EXPECT_TRUE(engine.bTickWhilePaused);
        }
        EXPECT_NE(readFileBytes(testUserFolder() + "Kestrov.cfg").find("debugLevel=7\r\n"), std::string::npos)
            << "the file keeps its value";
    }
}

TEST(OxaSettingsTest, TheFixedSettingsOfTheEditionAreRead)
{
    FakeClock clock;
    Oxa engine(clock);
    EXPECT_EQ(engine.singleLanguage, -1) << "the player chooses among the translated languages";
    // One character per language, with 1 marking it as offered.
    EXPECT_EQ(engine.languageMask.substr(0, 3), u"111") << "English, French and German are offered";
    EXPECT_FALSE(engine.bHoliday);
    EXPECT_EQ(engine.ditherDepth, 32);
    EXPECT_EQ(engine.hq2x, 1);
    EXPECT_NE(logText().find("\r\n\tHQ2X: 1\r\n"), std::string::npos);
}

TEST(OxaSettingsDeathTest, AMissingFixedSettingIsFatal)
{
    const auto run = [] {
        static FakeClock clock;
        Oxa* engine = new Oxa(clock);
        MemoryBuffer block;
        // Holds the other fixed settings and leaves out just hq2x, so the message can name no
        // other key.
        const std::string text = "[Language]\nsingleLanguage=0\nlanguageMask=1\n[Edition]\nbHoliday=No\n"
                                 "[Graphics]\nditherDepth=32\n";
        block.append(text.data(), uint32_t(text.size()));
        MemoryIniFile settings(block);
        engine->readStaticConfiguration(settings);
    };
    // The statement runs in a child process, since the missing key ends the process; the parent
    // checks the exit status and the message on stderr.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), "Key 'hq2x' could not be found in section 'Graphics'.");
}

TEST(OxaShutdownTest, LogsItsStepsInOrderAndTheObjectsStillAlive)
{
    // Turns release mode off for this run.
    writeUserSettings("[Oxa]\r\ndebugCode=31862\r\n");
    FakeClock clock;
    auto engine = std::make_unique<Oxa>(clock);
    auto parent = std::make_unique<OxaBase>();
    OxaBase* child = new OxaBase();
    // Three objects stay alive in three situations: a parent without a parent, a child whose
    // parent is in the list as number 0, and one whose parent isn't an engine object.
    parent->addChild(child);
    BasicLink holder;
    auto orphan = std::make_unique<OxaBase>();
    // The holder is a plain BasicLink and so is absent from the engine's list of objects. That is
    // why the orphan's parent is logged as ***FREED*** although the holder still exists.
    holder.addChild(orphan.get());
    // The objects outlive the engine on purpose, so their own destructors run later with no engine
    // there.
    engine.reset();
    holder.removeChild(orphan.get());

    const std::vector<std::string> lines = logLinesFrom("Oxa::~Oxa(): Initiating shutdown...");
    std::vector<std::string> engineLines;
    for (const std::string& line : lines) {
        if (line.rfind("Oxa::~Oxa(): ", 0) == 0)
            engineLines.push_back(line.substr(13));
    }
    std::vector<std::string> expected = {"Initiating shutdown..."};
    for (int step = 1; step <= 14; ++step)
        expected.push_back(std::to_string(step) + "...");
    expected.push_back("Objects still allocated (memory leaks?): 3");
    expected.push_back("       0. OxaBase\t\t\t(uid=-1 --)");
    expected.push_back("       1. OxaBase\t\t\t(uid=-1 parent=[0])");
    expected.push_back("       2. OxaBase\t\t\t(uid=-1 parent=***FREED***)");
    expected.push_back("Done. Clean exit.");
    EXPECT_EQ(engineLines, expected) << "no frame count before the first frame";
    EXPECT_EQ(lines.back(), "Oxa::~Oxa(): Done. Clean exit.") << "the log is closed last";
}

TEST(OxaProcessTreeTest, AProcessGoesUnderItsParentEvenWhenTheParentComesLater)
{
    FakeClock clock;
    Oxa engine(clock);
    // The child with id 30 is listed before its parent 20. Parents 0 and 99 aren't listed at all,
    // so init and stray go directly under the nameless root.
    const std::vector<platform::ProcessInfo> processes = {
        {1, 0, "init"}, {30, 20, "child"}, {20, 1, "shell"}, {40, 1, "daemon"}, {50, 99, "stray"}};
    std::unique_ptr<OxaProcessEntry> root = buildProcessTree(processes);
    ASSERT_EQ(root->find(30)->getParent(), root->find(20));
    root->dump(u"");
    const std::vector<std::string> lines = logLinesFrom("OxaProcessEntry::dump(): |_ ");
    // A bar is drawn in a column while that ancestor has a later sibling: child has one for init,
    // which stray follows, and one for shell, which daemon follows.
    const std::vector<std::string> expected = {
        "OxaProcessEntry::dump(): |_ ",        "OxaProcessEntry::dump():   |_ init",
        "OxaProcessEntry::dump():   | |_ shell", "OxaProcessEntry::dump():   | | |_ child",
        "OxaProcessEntry::dump():   | |_ daemon", "OxaProcessEntry::dump():   |_ stray",
    };
    ASSERT_GE(lines.size(), expected.size());
    // Compares the last lines of the log, so a tree dumped earlier doesn't disturb the result.
    EXPECT_EQ(std::vector<std::string>(lines.end() - expected.size(), lines.end()), expected);
}

// Ids reused while the list was read may name each other, or themselves, as
// parents; every listed process still appears once and the walk ends.
TEST(OxaProcessTreeTest, ReusedIdsStillMakeATree)
{
    FakeClock clock;
    Oxa engine(clock);
    // Covers a pair that name each other (5 and 7), an id that is its own parent (3), an id listed
    // twice (9), and a loop through 1 and 9.
    const std::vector<platform::ProcessInfo> processes = {
        {5, 7, "first"}, {7, 5, "second"}, {3, 3, "self"}, {9, 1, "old"}, {9, 5, "new"}, {1, 9, "init"}};
    std::unique_ptr<OxaProcessEntry> root = buildProcessTree(processes);
    for (const platform::ProcessInfo& process : processes)
        EXPECT_NE(root->find(process.processId), nullptr);
    // Takes itself as a parameter because a lambda can't call itself by name. Finding ids alone
    // wouldn't show that both entries with id 9 are there, or that nothing hangs twice; the total
    // of 6 does.
    const auto countBelow = [](const BasicLink& node, const auto& self) -> int {
        int count = 0;
        for (const BasicLink* child = node.firstChild; child; child = child->next)
            count += 1 + self(*child, self);
        return count;
    };
    EXPECT_EQ(countBelow(*root, countBelow), int(processes.size()));
    // No output is compared; the call has to return, which it wouldn't if a loop were left among
    // the links.
    root->dump(u"");
}

}  // namespace
