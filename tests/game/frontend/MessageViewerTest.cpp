/*
 * Checks how MessageViewer turns messages into stored entries, how many it keeps and how it fades,
 * by reading its lines and alpha after addMessage and tick. No viewer here is put on a screen, so
 * the fade test moves the clock and calls tick itself.
 */
#include "game/core/MessageViewer.h"
#include "game/menu/MenuFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using MessageViewerTest = MenuTest;

std::vector<std::u16string> entries(const MessageViewer& viewer)
{
    return {viewer.lines.begin(), viewer.lines.end()};
}

TEST_F(MessageViewerTest, EveryColouredRunOfEveryWrappedLineIsAnEntryOfItsOwn)
{
    MessageViewer viewer;
    viewer.addMessage(u"Connected \u001E{FF0000}now");
    EXPECT_EQ(entries(viewer), (std::vector<std::u16string>{u"Connected ", u"now"}));

    viewer.lines.clear();
    viewer.wrapWidth = 120;
    viewer.addMessage(u"one two three four five six seven eight");
    ASSERT_GT(viewer.lines.size(), 1u) << "a message wider than the list wraps";
    std::u16string joined;
    for (const std::u16string& line : viewer.lines)
        joined += line + u" ";
    // One space was added after each entry, so this text only matches if the wrap dropped the
    // space at each break and lost no word.
    EXPECT_EQ(joined, u"one two three four five six seven eight ");
}

TEST_F(MessageViewerTest, TheOldestEntriesGiveWayBeyondTheMaximum)
{
    MessageViewer viewer;
    for (int i = 1; i <= 10; ++i)
        viewer.addMessage(u"line " + std::u16string(1, char16_t(u'0' + i % 10)));
    ASSERT_EQ(viewer.lines.size(), 9u);
    EXPECT_EQ(viewer.lines.front(), u"line 2");
    EXPECT_EQ(viewer.lines.back(), u"line 0");
    EXPECT_NE(logText().find("MessageViewer::addMessage(): > line 0"), std::string::npos);
}

TEST_F(MessageViewerTest, FadesOutDuringTheLastSecondBeforeItsFadeTime)
{
    MessageViewer viewer;
    viewer.fadeTime = 5;
    viewer.addMessage(u"hello");
    struct Case {
        double after;
        float alpha;
    };
    double elapsed = 0;
    for (const Case& c : {Case{0, 1}, Case{4, 1}, Case{4.5, 0.5f}, Case{5, 0}, Case{9, 0}}) {
        // The cases count seconds from the message, but the clock moves by differences: from 4 to
        // 4.5 it advances 0.5, which leaves half of the last second and so alpha 0.5.
        clock.advance(c.after - elapsed);
        elapsed = c.after;
        viewer.tick(0, 0);
        EXPECT_NEAR(viewer.alpha, c.alpha, 0.01) << c.after << " s after the message";
    }
    viewer.addMessage(u"again");
    viewer.tick(0, 0);
    EXPECT_EQ(viewer.alpha, 1) << "a new message shows the list again";
}

}  // namespace
