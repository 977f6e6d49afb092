/*
 * Runs single menu widgets inside a loaded game: buttons, message boxes, value items, edit boxes,
 * the country list and the themes. A test usually adds items to a menu, shows it, then clicks or
 * types frame by frame and checks the variable the item was bound to. Hovering matters for the
 * typing tests, as the pointer must be moved onto the item, and a frame stepped, before characters
 * reach it. The tests of the box layout and the themes build their objects directly and never put
 * them on the screen stack.
 */
#include "engine/base/Language.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "game/records/Global.h"
#include "game/menu/ContextMessageBox.h"
#include "game/effects/TextLabel.h"
#include "engine/media/FontQuad.h"
#include "game/menu/GUItheme.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuCountryList.h"
#include "game/menu/MenuEditBox.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuValueItems.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Gives each test an empty menu that is not yet on the stack, so the items can be added before
// show pushes it and steps the first frame.
class MenuItemsTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = new ContextMenu;
        menu->bOwned = true;
    }

    template <class Item>
    Item& add(Item* item)
    {
        menu->addItem(item);
        return *item;
    }

    // Steps a frame after every character, so one keystroke has been handled in full before the
    // next arrives.
    void typeCharacters(const std::u16string& text)
    {
        for (const char16_t c : text) {
            script.type(c);
            step();
        }
    }

    ContextMenu* menu = nullptr;
};

// The message box and the themes, without a menu of the fixture's own.
using MenuWidgetsTest = MenuTest;

TEST_F(MenuItemsTest, ADisabledButtonNeverActivatesAndAConfirmationAsksFirst)
{
    auto& disabled = add(new MenuButton({0, 100, 0}, u"Off", u""));
    disabled.bDisabled = true;
    auto& asking = add(new MenuButton({0, 0, 0}, u"Reset", u""));
    asking.confirmText = u"Are you sure?";
    show(menu);

    clickAt(0, 100);
    EXPECT_FALSE(disabled.wasActivated());
    EXPECT_EQ(disabled.captionColor, disabled.disabledColor);

    clickAt(0, 0);
    EXPECT_FALSE(asking.wasActivated());
    auto* box = dynamic_cast<ContextMessageBox*>(screens().getTop());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->firstButton, nullptr);
    // The box writes its answer through this pointer straight into the button, which activates on
    // a yes. The final check shows that confirmResult is back at -1, the value for no answer, so
    // an old yes cannot count again.
    EXPECT_EQ(box->result, &asking.confirmResult);
    const Vec3 yes = box->firstButton->position;
    clickAt(yes.x, yes.y);
    step();
    EXPECT_EQ(screens().getTop(), menu);
    EXPECT_TRUE(asking.wasActivated());
    EXPECT_EQ(asking.confirmResult, -1);
}

TEST_F(MenuItemsTest, TheMessageBoxAnswersYesOrNoAndEscapeLeavesNoAnswer)
{
    show(menu);
    // A button of -1 stands for no click: that case presses Escape instead and expects the -1
    // stored by build to remain.
    const struct {
        int button;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {-1, -1}};
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so the check after build proves that build
        // itself resets the answer to -1. For that, result has to be set before build is called.
        int answer = 7;
        auto* box = new ContextMessageBox;
        box->message = u"Leave?";
        box->firstButtonText = u"Yes";
        box->secondButtonText = u"No";
        box->result = &answer;
        box->build();
        EXPECT_EQ(answer, -1);
        show(box);
        if (c.button < 0) {
            pressKey(ContextManager::KEY_ESCAPE);
        } else {
            const Vec3 at = (c.button == 0 ? box->firstButton : box->secondButton)->position;
            clickAt(at.x, at.y);
        }
        step();
        EXPECT_EQ(answer, c.expected) << c.button;
        EXPECT_EQ(screens().getTop(), menu);
    }
}

TEST_F(MenuWidgetsTest, AMessageBoxIsAtLeastAsWideAsTallAndALoneButtonIsCentred)
{
    auto* box = new ContextMessageBox;
    box->message = u"A|b|c|d|e|f|g|h";
    box->build();
    // Neither button text is set, and still the box gets its first button; only the second one is
    // left out.
    ASSERT_NE(box->firstButton, nullptr);
    EXPECT_EQ(box->secondButton, nullptr);
    EXPECT_EQ(box->firstButton->position.x, 0);
    EXPECT_TRUE(box->bFireCloses);
    // Relies on the panel being the first child of the box. The cast is unchecked, so a change in
    // the order of the children would make this read the wrong object.
    const auto* panel = static_cast<Renderable*>(box->firstChild);
    EXPECT_GE(panel->pSkin->width, panel->pSkin->height);
    // This box was never pushed onto the screen stack, so the test has to free it.
    delete box;
}

// The box holds its title and its text block, whose last line takes the
// font's height rather than a whole pitch; the title and every line are
// labels drawn over their shadows.
TEST_F(MenuWidgetsTest, AMessageBoxHoldsItsTitleAndTextBlockOverShadows)
{
    auto* box = new ContextMessageBox;
    box->title = u"Title";
    box->message = u"A|b|c|d|e|f|g|h|i|j|k|\u001E{ff0000}l";
    box->build();
    const float medium = float(GLOBAL->fontMedium->fontHeightScaled);
    const float large = float(GLOBAL->fontLarge->fontHeightScaled);
    // The pitch is cut to a whole number of units. With a font height of 20 it is 25, and twelve
    // lines take 12 * 25 - 5 = 295, because the last line drops the gap below it.
    const float pitch = std::trunc(medium * 1.25f);
    const float block = 12 * pitch - (pitch - medium);
    // From the top: the title, one pitch, the text block, another pitch and 50 units more. The
    // panel is 100 taller than this sum.
    const float h = large + pitch + block + pitch + 50;
    ASSERT_GT(h, 330) << "taller than wide, so that the height sets the panel";
    const auto* panel = static_cast<Renderable*>(box->firstChild);
    EXPECT_EQ(panel->pSkin->height, h + 100);
    int labels = 0;
    // The panel and the button are children too, so the cast picks out the labels. The colour code
    // that opens the last line must not add a label of its own, or the count would pass thirteen.
    for (BasicLink* node = box->firstChild; node; node = node->next) {
        if (const auto* label = dynamic_cast<const TextLabel*>(static_cast<OxaBase*>(node))) {
            EXPECT_TRUE(label->bShadow) << "label " << labels;
            ++labels;
        }
    }
    EXPECT_EQ(labels, 13) << "the title and twelve lines";
    delete box;
}

TEST_F(MenuItemsTest, ACheckBoxTogglesOncePerPressAndAValueItemStopsAtItsBounds)
{
    bool bOn = false;
    int value = 1;
    auto& box = add(new MenuCheckBox({0, 100, 0}, &bOn, u"Check", u""));
    auto& item = add(new MenuValueItem({0, 0, 0}, &value, 0, 5, 3, u"Value", u""));
    show(menu);

    moveTo(0, 100);
    step();
    // World (0, 100) is virtual (400, 340), the point the pointer was just moved to. The press is
    // written out instead of using clickAt so that the button can stay down for five frames, in
    // which the box must toggle only once.
    const Vec3 window = engine->input->virtualToWindow(Vec3(400, 340, 0));
    script.mouseDown(int(window.x), int(window.y));
    step(5);
    EXPECT_TRUE(bOn) << "toggled on the press";
    EXPECT_TRUE(box.wasActivated());
    script.mouseUp(int(window.x), int(window.y));
    step();
    EXPECT_TRUE(bOn) << "the release changes nothing";

    // The arrows are clicked 24 units in from either end of the frame; a frame 300 wide would put
    // them at 126 and -126.
    const float arrow = item.frameWidth() / 2 - 24;
    clickAt(arrow, 0);
    // The item starts at 1 with a step of 3: up gives 4, then 7 is cut to 5; down gives 2, then -1
    // is cut to 0.
    EXPECT_EQ(value, 4);
    clickAt(arrow, 0);
    EXPECT_EQ(value, 5) << "stops exactly at the maximum";
    EXPECT_TRUE(item.wasActivated());
    clickAt(-arrow, 0);
    clickAt(-arrow, 0);
    EXPECT_EQ(value, 0);
    clickAt(-arrow, 0);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(item.wasActivated()) << "a press at the minimum still activates";
}

TEST_F(MenuItemsTest, TheEditBoxTakesAllowedCharactersUpToItsLimitWhileHovered)
{
    std::u16string name = u"ab";
    auto& box = add(new MenuEditBox({0, 0, 0}, &name, 4, u"Name", u""));
    show(menu);

    typeCharacters(u"z");
    EXPECT_EQ(name, u"ab") << "not hovered";
    moveTo(0, 0);
    step();
    // Starting from "ab" with a limit of four, only the c and the space get in. The d is refused
    // because the box is full by then.
    typeCharacters(u"`~c d\u001Ee");
    EXPECT_EQ(name, u"abc ") << "the grave accent, the tilde and control characters are refused; the limit holds";
    // Six backspaces meet four characters, so the last two fall on an empty text and must do no
    // harm.
    typeCharacters(std::u16string(6, MenuEditBox::BACKSPACE));
    EXPECT_EQ(name, u"");
    typeCharacters(u"Q");
    EXPECT_EQ(box.editText, u"Q");
}

// A stored text may hold markup: the box draws it as it stands, an icon as
// its picture and a colour code as characters that take their room, and
// leaves out only a marker that starts no code.
TEST_F(MenuItemsTest, TheEditBoxDrawsItsTextsMarkupAsItStands)
{
    auto& device = dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    device.bKeepDraws = true;
    auto& box = add(new MenuEditBox({0, 0, 0}, nullptr, 25, u"", u""));
    show(menu);
    struct Drawn {
        size_t vertices = 0;
        float left = 0;
    };
    const auto drawn = [&](const std::u16string& text) {
        box.editText = text;
        // Sends off whatever was batched earlier and then forgets it, so that the draws kept after
        // the second flush belong to this box alone.
        VertexBatch::instance().flush(device);
        device.draws.clear();
        box.drawDecoration(box.position);
        VertexBatch::instance().flush(device);
        // left begins at the box's own position and can only shrink, so it records how far the
        // drawing reaches to the left of that point.
        Drawn found{0, box.position.x};
        for (const RecordingRenderDevice::Draw& draw : device.draws) {
            found.vertices += draw.vertices.size();
            for (const RenderVertex& v : draw.vertices)
                found.left = std::min(found.left, draw.world.transformCoord({v.x, v.y, v.z}).x);
        }
        return found;
    };

    EXPECT_GT(drawn(u"a\u0001b").vertices, drawn(u"ab").vertices) << "the icon's picture";
    // A wider text reaches further left, so the smaller value shows that the marker adds to the
    // width. The broken code below must match the text without its marker in both vertices and
    // reach.
    EXPECT_LT(drawn(u"a\u001E{ff0000}b").left, drawn(u"a{ff0000}b").left) << "the marker takes its room";
    const Drawn broken = drawn(u"a\u001E{zz");
    const Drawn without = drawn(u"a{zz");
    EXPECT_EQ(broken.vertices, without.vertices);
    EXPECT_EQ(broken.left, without.left);
}

TEST_F(MenuItemsTest, TheFixedFieldBoxWritesEveryChangeIntoItsField)
{
    FixedString32 field(u"key");
    add(new MenuFixedStringEditBox({0, 0, 0}, &field, 15, u"Keyword", u""));
    show(menu);
    moveTo(0, 0);
    step();
    typeCharacters(u"s");
    // The field is read while the box is still open: the new character is stored at once, not when
    // the menu closes.
    EXPECT_EQ(field.retrieve(), u"keys");
}

TEST_F(MenuItemsTest, TheCountryListJumpsByLetterInCodeOrderAndStoresTheCountry)
{
    int position = 0;
    add(new MenuCountryList({0, 0, 0}, &position, u"Country", u""));
    show(menu);
    moveTo(0, 0);
    step();
    // A position counts places in code order, and rowAt turns it into the row whose code is shown.
    // Place 0 is the entry for no country, ahead of all the letters.
    EXPECT_EQ(MenuCountryList::codeOf(MenuCountryList::rowAt(0)), u"--");
    EXPECT_EQ(MenuCountryList::codeOf(MenuCountryList::rowAt(1)), u"AD");
    // Each z moves on to the next code with that letter, and the fourth one wraps from ZW back to
    // ZA.
    for (const char16_t* code : {u"ZA", u"ZM", u"ZW", u"ZA"}) {
        typeCharacters(u"z");
        EXPECT_EQ(MenuCountryList::codeOf(MenuCountryList::rowAt(position)), code);
    }
    const GameConfiguration& settings = game->configuration;
    EXPECT_EQ(settings.countryCode[0], 'Z');
    EXPECT_EQ(settings.countryCode[1], 'A');
    // The second component is the sine of -24.26 degrees, converted to radians here, about -0.411.
    EXPECT_NEAR(settings.countryDirection[1], std::sin(-24.26f * 3.14159265f / 180), 1e-5f);

    const int before = position;
    typeCharacters(u"Q");
    EXPECT_EQ(position, before) << "capitals match nothing";
    typeCharacters(u"-");
    EXPECT_EQ(position, 0) << "'-' goes back to no country";
    EXPECT_EQ(settings.countryCode[0], '-');
}

TEST_F(MenuWidgetsTest, AThemeChangeSwapsEveryThemedTexture)
{
    StyledWidget widget;
    // Copies the texture pointers out, because the next setStyle puts other textures into the same
    // frames and the two looks are compared afterwards.
    const auto textures = [&widget] {
        std::vector<const Texture*> list;
        for (Skin* frame : widget.frames)
            list.push_back(static_cast<Quad*>(frame)->pTexture);
        return list;
    };
    GUIthemeStandard standard;
    standard.setStyle(widget, 8);
    const std::vector<const Texture*> standardLook = textures();
    GUIthemeMinimal minimal;
    minimal.setStyle(widget, 8);
    const std::vector<const Texture*> minimalLook = textures();
    for (size_t slot = 0; slot < 3; ++slot) {
        EXPECT_NE(standardLook[slot], nullptr);
        EXPECT_NE(standardLook[slot], minimalLook[slot]) << slot;
    }
    standard.setStyle(widget, 10);
    EXPECT_EQ(widget.borders, (std::array<int, 4>{10, 5, 5, 10}));
    // frameWidth belongs to the theme and not to the widget, so each setStyle overwrites it: 1
    // after style 10, 2 after style 3.
    EXPECT_EQ(standard.frameWidth, 1);
    standard.setStyle(widget, 3);
    EXPECT_EQ(standard.frameWidth, 2);
}

TEST_F(MenuWidgetsTest, AStyleAboveElevenIsFatal)
{
    StyledWidget widget;
    GUIthemeMinimal theme;
    // The call ends the process, so gtest runs it in a child and matches the exit code and the
    // error output there. Twelve is the first style above the limit.
    EXPECT_EXIT(theme.setStyle(widget, 12), ::testing::ExitedWithCode(255), "Unhandled style");
}

}  // namespace
