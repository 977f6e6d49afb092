#include "engine/app/Oxa.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaGraphics.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "game/records/Global.h"
#include "game/core/MessageViewer.h"
#include "game/frontend/CareerWidgets.h"
#include "game/frontend/ContextCareer.h"
#include "game/frontend/ContextCredits.h"
#include "game/frontend/ContextOptions.h"
#include "game/menu/ContextMessageBox.h"
#include "game/frontend/StartupScreens.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/effects/TextLabel.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuEditBox.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuValueItems.h"
#include "game/menu/TextBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t BLACK = 0xFF000000;

using pixel::blue;
using pixel::green;
using pixel::red;

using MenuGlTest = GlScreenTest<MenuTest>;

struct Span {
    bool bLit = false;
    int left = 0;
    int right = 0;
};

// The first and last lit pixel of the row at world height y within the
// world columns from x0 to x1.
Span litSpan(const std::vector<uint32_t>& pixels, float y, float x0, float x1)
{
    Span span;
    const int row = 240 - int(y);
    for (int x = 400 + int(x0); x <= 400 + int(x1); ++x) {
        if (pixels[size_t(row) * GlTestDisplay::WIDTH + size_t(x)] != BLACK) {
            if (!span.bLit)
                span.left = x - 400;
            span.bLit = true;
            span.right = x - 400;
        }
    }
    return span;
}

uint32_t pixelAt(const std::vector<uint32_t>& pixels, float x, float y)
{
    return pixels[size_t(240 - int(y)) * GlTestDisplay::WIDTH + size_t(400 + int(x))];
}

// Whether some pixel of the box (world units) has the caption colour of an
// idle item: strong red and blue over less green.
bool showsCaptionColour(const std::vector<uint32_t>& pixels, float x0, float y0, float x1, float y1)
{
    for (float y = y0; y <= y1; ++y) {
        for (float x = x0; x <= x1; ++x) {
            const uint32_t p = pixelAt(pixels, x, y);
            if (red(p) > 150 && blue(p) > 200 && green(p) < red(p) - 30)
                return true;
        }
    }
    return false;
}

TEST_F(MenuGlTest, EachKindOfItemLiesWhereItsLayoutPutsItInItsColours)
{
    bool bChecked = true;
    int value = 2;
    int option = 1;
    int choice = 0;
    std::u16string name = u"Ada";
    auto* menu = new ContextMenu;
    menu->bOwned = true;
    menu->clearColour = BLACK;
    struct Placed {
        MenuItem* item;
        float width;
    };
    const std::vector<Placed> items = {
        {new MenuButton({-200, 170, 0}, u"Button", u""), 256},
        {new MenuCheckBox({-100, 60, 0}, &bChecked, u"Check", u""), 50},
        {new MenuValueItem({200, 170, 0}, &value, 0, 5, 1, u"", u""), 256},
        {new MenuOptionItem({200, 60, 0}, &option, 0, 2, int(TextId::ENUMDIFFICULTY0), u"", u""), 256},
        {new MenuEditBox({200, -60, 0}, &name, 8, u"", u""), 256},
        {new MenuChoiceButton({-100, -60, 0}, &choice, 0, u"Choice", u""), 50},
    };
    for (const Placed& placed : items) {
        placed.item->bShadow = false;
        menu->addItem(placed.item);
    }
    show(menu);
    const std::vector<uint32_t> pixels = draw(*menu);

    for (const Placed& placed : items) {
        const Vec3 at = placed.item->position;
        SCOPED_TRACE(at.x);
        SCOPED_TRACE(at.y);
        // The frame's rounded body fills its width at mid-height, but for
        // the thin rim the art leaves.
        const float halfWidth = placed.width / 2;
        const Span span = litSpan(pixels, at.y + 10, at.x - halfWidth - 20, at.x + halfWidth + 20);
        EXPECT_NEAR(float(span.left), at.x - halfWidth, 4);
        EXPECT_NEAR(float(span.right), at.x + halfWidth, 4);
        const float h = placed.item->frameHeight();
        EXPECT_EQ(pixelAt(pixels, at.x, at.y + h / 2 + 3), BLACK) << "nothing above the frame";
        const uint32_t body = pixelAt(pixels, at.x - halfWidth + 10, at.y + 15);
        EXPECT_GT(blue(body), red(body)) << std::hex << body << ": the frame's blue body";
    }
    EXPECT_TRUE(showsCaptionColour(pixels, -260, 160, -140, 180)) << "the button's caption inside its frame";
    EXPECT_TRUE(showsCaptionColour(pixels, -200, 50, -130, 70)) << "the check box's caption on its left";
    EXPECT_TRUE(showsCaptionColour(pixels, -70, -70, 0, -50)) << "the choice's caption on its right";
    EXPECT_TRUE(showsCaptionColour(pixels, 180, 160, 220, 180)) << "the value in the middle of its item";
}

// A list that grows up from the bottom right corner keeps its newest line
// there, bright, with the older ones stacked above it at half brightness.
TEST_F(MenuGlTest, AMessageListGrowsUpFromItsCornerAndDimsTheOlderLines)
{
    auto* menu = new ContextMenu;
    menu->bOwned = true;
    menu->clearColour = BLACK;
    auto* viewer = new MessageViewer(4);
    viewer->position = {390, -230, 0};
    viewer->printFlags = 0x28;
    viewer->bGrowUp = true;
    viewer->bDimOlder = true;
    menu->addChild(viewer);
    for (const char16_t* line : {u"first", u"second", u"newest"})
        viewer->addMessage(line);
    show(menu);
    const std::vector<uint32_t> pixels = draw(*menu);

    const float step = -viewer->lineStep;
    ASSERT_GT(step, 0);
    int brightest[3] = {};
    for (int line = 0; line < 3; ++line) {
        const float bottom = -230 + float(line) * step;
        for (float y = bottom + 2; y < bottom + step - 2; ++y)
            for (float x = 200; x < 390; ++x)
                brightest[line] = std::max(brightest[line], red(pixelAt(pixels, x, y)));
    }
    EXPECT_GT(brightest[0], 200) << "the newest line sits in the corner";
    EXPECT_GT(brightest[1], 60) << "the older lines stand above it";
    EXPECT_LT(brightest[1], 160) << "at half brightness";
    EXPECT_GT(brightest[2], 60);
    EXPECT_EQ(litSpan(pixels, 0, -390, 390).bLit, false) << "nothing drawn far above the list";
}

TEST_F(MenuGlTest, ATextBoxDrawsItsColouredRunsWhereverTheBoxHasMoved)
{
    auto* menu = new ContextMenu;
    menu->bOwned = true;
    menu->clearColour = BLACK;
    TextLabel source(-200, 100, 0, u"\u001E{FF0000}RED\u001E{000001}WHITE", GLOBAL->fontMedium, 0xFFFFFFFF);
    source.printFlags = 0x13;
    source.bShadow = false;
    auto* box = new TextBox(source, 800, -1);
    menu->addChild(box);
    box->position = {50, -100, 0};
    box->updateVisuals();
    show(menu);
    const std::vector<uint32_t> pixels = draw(*menu);

    const float redEnd = 50 + measureTextWidth(GLOBAL->fontMedium, u"RED");
    const float whiteEnd = redEnd + measureTextWidth(GLOBAL->fontMedium, u"WHITE");
    const float reach = 2 * box->height;
    bool bRed = false;
    bool bWhite = false;
    bool bRedOutside = false;
    for (float y = -100 - reach; y <= -100 + reach; ++y) {
        for (float x = 40; x < whiteEnd + 10; ++x) {
            const uint32_t p = pixelAt(pixels, x, y);
            const bool bPureRed = red(p) > 200 && green(p) < 60 && blue(p) < 60;
            bRed |= bPureRed && x < redEnd;
            bRedOutside |= bPureRed && x > redEnd + 2;
            bWhite |= red(p) > 200 && green(p) > 200 && blue(p) > 200 && x > redEnd;
        }
    }
    EXPECT_TRUE(bRed) << "the coloured run";
    EXPECT_TRUE(bWhite) << "the default run in the label's colour after it";
    EXPECT_FALSE(bRedOutside);
    EXPECT_FALSE(litSpan(pixels, 100, -390, -10).bLit) << "nothing left where the label stood";
}

// Which rows (world y from -240 up) have a lit pixel in the columns x0 to x1.
std::vector<bool> litRows(const std::vector<uint32_t>& pixels, float x0, float x1)
{
    std::vector<bool> rows(480);
    for (int y = -239; y < 240; ++y)
        for (float x = x0; x <= x1; ++x)
            rows[size_t(y + 240)] = rows[size_t(y + 240)] || pixelAt(pixels, x, float(y)) != BLACK;
    return rows;
}

int topRow(const std::vector<bool>& rows)
{
    for (int y = 239; y >= -239; --y)
        if (rows[size_t(y + 240)])
            return y;
    return -240;
}

// A composed letter's accent sits just above its letter, whether the line is
// drawn glyph by glyph or through the text cache.
TEST_F(MenuGlTest, ComposedAccentsSitJustAboveTheirLetters)
{
    struct Case {
        const char* font;
        FontQuad* quad;
        std::u16string before;
    };
    for (const Case& c : {Case{"small", GLOBAL->fontSmall, u""}, Case{"medium", GLOBAL->fontMedium, u""},
                          Case{"medium", GLOBAL->fontMedium, u"nnnn"}, Case{"large", GLOBAL->fontLarge, u""}}) {
        SCOPED_TRACE(c.font);
        SCOPED_TRACE(c.before.size());
        const float x = -300 + measureTextWidth(c.quad, c.before);
        const float width = measureTextWidth(c.quad, u"a");
        const auto letterRows = [&](const std::u16string& letter) {
            auto* menu = new ContextMenu;
            menu->bOwned = true;
            menu->clearColour = BLACK;
            auto* label = new TextLabel(-300, 0, 0, c.before + letter, c.quad, 0xFFFFFFFF);
            label->printFlags = 0;
            label->bShadow = false;
            menu->addChild(label);
            show(menu);
            const std::vector<uint32_t> pixels = draw(*menu);
            menu->bFinished = true;
            step();
            return litRows(pixels, x, x + width);
        };
        const std::vector<bool> plain = letterRows(u"a");
        const std::vector<bool> accented = letterRows(u"\u00E1");
        const int letterTop = topRow(plain);
        ASSERT_GT(letterTop, -240);
        ASSERT_GT(topRow(accented), letterTop) << "the accent stands above the letter";
        int accentBottom = letterTop + 1;
        while (!accented[size_t(accentBottom + 240)])
            ++accentBottom;
        EXPECT_LE(accentBottom - letterTop, 4) << "and close to it";
    }
}

// The widest medal name of each language wraps within the medal panel,
// below its top edge, inside its sides and above the medal's picture.
TEST_F(MenuGlTest, AMedalsNameWrapsWithinItsPanelAboveTheMedal)
{
    constexpr float PANEL_HALF_WIDTH = 120;
    constexpr float PANEL_TOP = 160;
    // The top of the medal's picture, 64 units drawn at three quarters.
    constexpr float MEDAL_TOP = 24;
    constexpr float WRAP_WIDTH = 220;
    const auto panelPixels = [&](const std::u16string& name) {
        auto* menu = new ContextMenu;
        menu->bOwned = true;
        menu->clearColour = BLACK;
        menu->addChild(new MedalPanel({0, 0, 0}, 0, 1, name, u""));
        show(menu);
        const std::vector<uint32_t> pixels = draw(*menu);
        menu->bFinished = true;
        step();
        return pixels;
    };
    const std::vector<uint32_t> unnamed = panelPixels(u"");
    Language& language = *OXA->language;
    // The fonts hold the glyphs of the code page the program started in.
    const std::u16string codePage = language.getText(TextId::LANGUAGECODEPAGE);
    int wide = 0;
    for (int code = 0; code < Language::LANGUAGE_COUNT; ++code) {
        language.setLanguage(code);
        if (language.getCurrentLanguage() != code || language.getText(TextId::LANGUAGECODEPAGE) != codePage)
            continue;
        const auto width = [](const std::u16string& name) { return measureTextWidth(GLOBAL->fontMedium, name); };
        std::u16string widest;
        for (int medal = 0; medal < Career::MEDALS; ++medal)
            if (width(Career::medalName(medal)) > width(widest))
                widest = Career::medalName(medal);
        wide += width(widest) > WRAP_WIDTH ? 1 : 0;
        SCOPED_TRACE(testing::Message() << "language " << code);
        const std::vector<uint32_t> named = panelPixels(widest);
        float top = -240;
        float bottom = 240;
        float left = 400;
        float right = -400;
        for (float y = -239; y < 240; ++y)
            for (float x = -399; x < 400; ++x)
                if (pixelAt(named, x, y) != pixelAt(unnamed, x, y)) {
                    top = std::max(top, y);
                    bottom = std::min(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GT(top, bottom) << "the name is drawn";
        EXPECT_LE(top, PANEL_TOP);
        EXPECT_GT(bottom, MEDAL_TOP) << "clear of the medal";
        if (width(widest) > WRAP_WIDTH)
            EXPECT_LT(bottom, PANEL_TOP - 40) << "on two lines";
        EXPECT_GE(left, -PANEL_HALF_WIDTH);
        EXPECT_LE(right, PANEL_HALF_WIDTH);
    }
    language.setLanguage(Language::ENGLISH);
    EXPECT_GT(wide, 0) << "a name that wraps";
}

// The main menu's greeting in light purple and its hint in violet read over
// the logo above them: its glow stays above the greeting's line, and the
// hint's letters carry the small font's dark edge.
TEST_F(MenuGlTest, TheGreetingAndItsHintReadUnderTheLogo)
{
    auto* menu = new ContextMenu;
    menu->bOwned = true;
    menu->clearColour = BLACK;
    auto* logo = new TitleLogo;
    logo->position = {0, float(OXA->pOxaGraphics->virtualHeight) / 2 - 110, 0};
    logo->setScaleXY(0.75f);
    menu->addChild(logo);
    menu->addItem(new PlayerGreeting);
    show(menu);
    // The logo's coronas have grown to their full size.
    step(6 * 60);
    const std::vector<uint32_t> pixels = draw(*menu);
    keep(pixels, "greeting");
    struct Count {
        int dark = 0;
        int light = 0;
        int violet = 0;
        int glow = 0;
    };
    const auto count = [&](float y0, float y1) {
        Count c;
        for (float y = y0; y <= y1; ++y)
            for (float x = -150; x <= 150; ++x) {
                const uint32_t p = pixelAt(pixels, x, y);
                c.dark += red(p) < 0x40 && green(p) < 0x40 && blue(p) < 0x40 ? 1 : 0;
                c.light += red(p) > 0xA0 && green(p) > 0x60 && blue(p) > 0xE0 ? 1 : 0;
                c.violet += red(p) > 0x60 && red(p) < 0xA0 && green(p) < 0x30 && blue(p) > 0xC0 ? 1 : 0;
                // Bright orange and yellow, which the purples are lost on.
                c.glow += red(p) > 0xC0 && green(p) > 0x60 && blue(p) < 0x80 ? 1 : 0;
            }
        return c;
    };
    const Count greeting = count(16, 45);
    const Count hint = count(-12, 8);
    EXPECT_GT(greeting.light, 50) << "the greeting's letters";
    EXPECT_GT(hint.violet, 30) << "the hint's violet letters";
    EXPECT_GT(hint.dark, 30) << "the hint's edge";
    EXPECT_LT(greeting.glow + hint.glow, 20) << "the logo's glow under them";
    menu->bFinished = true;
    step();
}

// Seconds before the roll has passed, the credits still show their last
// lines near the top of the screen.
TEST_F(MenuGlTest, TheCreditsShowTheirLastLinesUntilTheRollHasPassed)
{
    auto* credits = new ContextCredits;
    credits->bOwned = true;
    credits->preObject = nullptr;
    credits->clearColour = BLACK;
    // The roll has passed when its lowest line has risen to the top edge.
    const float top = credits->roll->camera->getViewRect(0).top;
    float lowest = top;
    for (BasicLink* node = credits->roll->entries->firstChild; node; node = node->next)
        lowest = std::min(lowest, static_cast<Renderable*>(node)->position.y);
    const double passed = double(top - lowest) / double(credits->roll->velocity.y);
    show(credits);
    while (screens().getTop() == credits && credits->time < passed - 4)
        step(60);
    ASSERT_EQ(screens().getTop(), credits);
    const std::vector<uint32_t> pixels = draw(*credits);
    keep(pixels, "credits-end");
    int lit = 0;
    for (float y = 10; y < 240; ++y)
        lit += litSpan(pixels, y, -399, 399).bLit ? 1 : 0;
    EXPECT_GT(lit, 8) << "rows of text in the upper half";
}

// A screen's title reads over its shadow, four units below the letters: on
// a grey ground the shadow darkens the rows under the letters, where the
// rows over them stay grey. A message box over the screen draws its title
// and lines the same way.
TEST_F(MenuGlTest, AScreenTitleAndAMessageBoxDrawTheirShadows)
{
    constexpr uint32_t GREY = 0xFF808080;
    auto* options = new ContextOptions;
    options->bOwned = true;
    options->preObject = nullptr;
    options->clearColour = GREY;
    show(options);
    const std::vector<uint32_t> pixels = draw(*options);
    keep(pixels, "menu-title");
    const auto isLight = [](uint32_t p) { return red(p) > 0xD0 && green(p) > 0xD0 && blue(p) > 0xD0; };
    const auto isDark = [](uint32_t p) { return red(p) < 0x70 && green(p) < 0x70 && blue(p) < 0x70; };
    float top = 0;
    float bottom = 240;
    for (float y = 170; y <= 235; ++y) {
        for (float x = -200; x <= 200; ++x) {
            if (isLight(pixelAt(pixels, x, y))) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        }
    }
    ASSERT_GT(top, bottom) << "the title's letters";
    const auto darkRows = [&](float from, float to) {
        int dark = 0;
        for (float y = from; y <= to; ++y)
            for (float x = -200; x <= 200; ++x)
                dark += isDark(pixelAt(pixels, x, y)) ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkRows(bottom - 5, bottom - 2), darkRows(top + 2, top + 5) + 20) << "the shadow under the letters";

    auto* box = new ContextMessageBox;
    box->title = OXA->language->getText(TextId::CONFIRM);
    box->message = u"Internet games are not available.|Please run the Network Wizard|for a status update.";
    box->secondButtonText = OXA->language->getText(TextId::NO);
    box->build();
    screens().push(box);
    step(30);
    keep(draw(*box), "message-box");
    box->bFinished = true;
    step();
    options->bFinished = true;
    step();
}

// The statistics' values cast the label's shadow, four units below the
// letters; their captions are flat. The font's own outline lies close round
// the letters on every side, so only a shadow darkens the rows two to five
// units under them, where the rows over them stay grey.
TEST_F(MenuGlTest, TheCareerValuesCastShadowsAndTheirCaptionsDoNot)
{
    constexpr uint32_t GREY = 0xFF808080;
    constexpr int ROWS = 12;
    constexpr float FIRST_ROW = 150;
    constexpr float ROW_STEP = 30;
    auto* statistics = new ContextCareerStatistics;
    statistics->bOwned = true;
    statistics->preObject = nullptr;
    statistics->clearColour = GREY;
    show(statistics);
    const std::vector<uint32_t> pixels = draw(*statistics);
    keep(pixels, "career-statistics");
    // White values and purple captions alike.
    const auto isLetter = [](uint32_t p) { return blue(p) > 0xD0; };
    const auto isDark = [](uint32_t p) { return red(p) < 0x70 && green(p) < 0x70 && blue(p) < 0x70; };
    const auto darkUnderMinusOver = [&](float x0, float x1) {
        const auto darkIn = [&](float from, float to) {
            int dark = 0;
            for (float y = from; y <= to; ++y)
                for (float x = x0; x <= x1; ++x)
                    dark += isDark(pixelAt(pixels, x, y)) ? 1 : 0;
            return dark;
        };
        int skew = 0;
        for (int row = 0; row < ROWS; ++row) {
            const float middle = FIRST_ROW - ROW_STEP * float(row);
            float top = middle - ROW_STEP;
            float bottom = middle + ROW_STEP;
            for (float y = middle - 14; y <= middle + 14; ++y)
                for (float x = x0; x <= x1; ++x)
                    if (isLetter(pixelAt(pixels, x, y))) {
                        top = std::max(top, y);
                        bottom = std::min(bottom, y);
                    }
            skew += darkIn(bottom - 5, bottom - 2) - darkIn(top + 2, top + 5);
        }
        return skew;
    };
    EXPECT_GT(darkUnderMinusOver(5, 250), 400) << "the values' shadows";
    EXPECT_LT(darkUnderMinusOver(-230, -5), 100) << "the captions cast none";
    statistics->bFinished = true;
    step();

    // A chat line with a colour code, a break and an icon, where a game
    // shows its system messages: at the bottom right, in the small font, over
    // the dark of space, where the older lines read at half brightness.
    constexpr int BOTTOM_RIGHT = 0x28;
    constexpr uint32_t SPACE_DARK = 0xFF080818;
    MessageViewer chat(4);
    chat.position = {400, -240, 0};
    chat.printFlags = BOTTOM_RIGHT;
    chat.bGrowUp = true;
    chat.bDimOlder = true;
    chat.font = GLOBAL->fontSmall;
    chat.lineStep = -float(chat.font->fontHeightScaled);
    chat.addMessage(u"Bob joined the game.");
    chat.addMessage(u"Ada: \u001E{FF8000}orange|\u001E{000001}and back \u0002");
    auto* shown = new Context;
    shown->bOwned = true;
    shown->clearColour = SPACE_DARK;
    shown->addChild(&chat);
    show(shown);
    keep(draw(*shown), "chat-colour-code");
    shown->removeChild(&chat);
    shown->bFinished = true;
    step();
}

}  // namespace
