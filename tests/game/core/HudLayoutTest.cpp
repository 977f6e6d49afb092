#include "game/core/ContextHUD.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRole.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/effects/BonusNotification.h"
#include "game/records/Global.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Item = ContextHUD::Item;
using Box = ContextHUD::Box;
using Element = ContextHUD::Element;

std::string print(const Box& box)
{
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.bottom) + ")-(" + std::to_string(box.right) +
           ", " + std::to_string(box.top) + ")";
}

Box clipped(const Box& box, const Box& screen)
{
    return {std::max(box.left, screen.left), std::max(box.bottom, screen.bottom), std::min(box.right, screen.right),
            std::min(box.top, screen.top)};
}

// The longest text, by its length, of the identifiers that start so.
std::u16string longestText(const Language& language, const std::u16string& prefix)
{
    std::u16string longest;
    for (const auto& [name, id] : language.getIdentifiers()) {
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::u16string text = language.getText(TextId(id));
        if (text.size() > longest.size())
            longest = std::move(text);
    }
    return longest;
}

struct Shown {
    int language;
    GameSetup::Kind kind;
    int players;
    int inputMode;
    int32_t touchFiringMode;
};

// A game shown on the first client with every part of the display at its
// widest: the longest texts of the language, long names, big numbers, five
// pop-ups and a long tip.
class HudLayout {
public:
    // The display takes its side from the language and the firing mode
    // when the client builds it, as it joins.
    explicit HudLayout(const Shown& setup)
        : game({.kind = setup.kind, .players = setup.players, .bFirstClientShows = true})
    {
        OXA->language->setLanguage(setup.language);
        GLOBAL->configuration.touchFiringMode = setup.touchFiringMode;
        OXA_MEDIA->input->inputMode = setup.inputMode;
    }

    GameClient& client() { return game.client(0); }
    ContextHUD& hud() { return *HeadlessGame::rootOf(client())->gameController->hud; }

    void fill()
    {
        RoleScope scope(client());
        const Language& language = *OXA->language;
        GameController& controller = *HeadlessGame::rootOf(client())->gameController;
        controller.unlockables[GameController::UNLOCKABLE_DESTRUCTION_METER] = true;
        for (PlayerInfo* player : HeadlessGame::rootOf(client())->listPlayers()) {
            player->playerName = u"WWWWWWWWWWWWWWWWWWWWWWWW";
            // The longest score there is.
            player->score = std::numeric_limits<int32_t>::max();
            player->lives = 99;
            player->missiles = 99;
            player->food = PlayerInfo::FOOD_PER_MISSILE - 1;
            player->ping = 9.999f;
        }
        const std::u16string bonus = longestText(language, u"BONUSNAME");
        for (int i = 0; i < int(ContextHUD::POPUPS_SHOWN); ++i)
            hud().addBonusPopup(0xFF3060C0, bonus, u"+999,999");
        hud().setMessage(3, longestText(language, u"TIP"), 30);
        for (int frame = 0; frame < 45; ++frame) {
            HeadlessGame::rootOf(client())->findLocalPlayerInfo()->damageDealt = 1000;
            hud().tick(0, HeadlessGame::FRAME);
        }
        // The score has counted up all the way.
        hud().displayedScore.setValue(hud().displayedScore.to);
    }

    // The items of each element.
    std::vector<Item> layout(int column)
    {
        RoleScope scope(client());
        hud().scoreboardColumn = column;
        return hud().layout();
    }

    HeadlessGame game;
};

const char* elementName(int element)
{
    static const char* names[] = {"none",   "upper panel",   "lower panel", "destruction", "wave progress",
                                  "scoreboard", "pause button", "missile button", "fire button", "tip line",
                                  "pop-ups"};
    return names[element];
}

bool isTouchButton(int element)
{
    return element == ContextHUD::ELEMENT_PAUSE_BUTTON || element == ContextHUD::ELEMENT_MISSILE_BUTTON ||
           element == ContextHUD::ELEMENT_FIRE_BUTTON;
}

// A touch button's round face stands this far inside its frame.
constexpr float BUTTON_FRAME_MARGIN = 3;

Box shrunk(const Box& box, float by)
{
    return {box.left + by, box.bottom + by, box.right - by, box.top - by};
}

// Nothing of the display covers another of its parts or leaves the screen,
// in every language with its longest texts, the panels on either side, with
// the touch buttons or without them, alone or with the scoreboard of a full
// network game; only the touch buttons stand over the scoreboard, in the
// top corner both hold, their see-through faces over it, and only their
// frames' clear margins reach past the screen's edges. The display is laid out on the virtual screen, which
// every window size shows whole.
TEST(HudLayoutTest, NoPartCoversAnotherOrLeavesTheScreen)
{
    std::vector<Shown> setups;
    for (int language = 0; language < Language::LANGUAGE_COUNT; ++language) {
        setups.push_back({language, GameSetup::Kind::NETWORK, 4, OxaInput::INPUT_MOUSE, 0});
        setups.push_back({language, GameSetup::Kind::NETWORK, 4, OxaInput::INPUT_TOUCH, 1});
    }
    setups.push_back({Language::ENGLISH, GameSetup::Kind::SOLO, 1, OxaInput::INPUT_TOUCH, 2});
    setups.push_back({Language::ENGLISH, GameSetup::Kind::SOLO, 1, OxaInput::INPUT_MOUSE, 0});
    for (const Shown& setup : setups) {
        SCOPED_TRACE("language " + std::to_string(setup.language) + ", players " + std::to_string(setup.players) +
                     ", input mode " + std::to_string(setup.inputMode));
        HudLayout shown(setup);
        if (OXA->language->getCurrentLanguage() != setup.language)
            continue;
        ASSERT_TRUE(shown.game.join());
        shown.game.step(120);
        shown.fill();
        const Box screen = ContextHUD::screenBox();
        for (int column = 0; column < 3; ++column) {
            // Each element's items, clipped to the screen: an edge panel's
            // body may run on past the edge, nothing else may.
            std::map<int, std::vector<Box>> elements;
            for (const Item& item : shown.layout(column)) {
                if (item.element == ContextHUD::ELEMENT_NONE)
                    continue;
                const Box box = ContextHUD::boundsOf(item);
                ASSERT_LT(box.left, box.right) << elementName(item.element) << " has a size";
                const Box face = isTouchButton(item.element) ? shrunk(box, BUTTON_FRAME_MARGIN) : box;
                if (!item.bEdgePanel) {
                    EXPECT_TRUE(screen.contains(face)) << elementName(item.element) << " " << print(box);
                }
                elements[item.element].push_back(clipped(box, screen));
            }
            for (const Element expected : {ContextHUD::ELEMENT_UPPER_PANEL, ContextHUD::ELEMENT_LOWER_PANEL,
                                           ContextHUD::ELEMENT_DESTRUCTION, ContextHUD::ELEMENT_TIP_LINE,
                                           ContextHUD::ELEMENT_POPUPS})
                EXPECT_TRUE(elements.count(expected)) << elementName(expected) << " is shown";
            EXPECT_EQ(elements.count(ContextHUD::ELEMENT_SCOREBOARD), setup.players > 1 ? 1u : 0u);
            EXPECT_EQ(elements.count(ContextHUD::ELEMENT_PAUSE_BUTTON),
                      setup.inputMode == OxaInput::INPUT_TOUCH ? 1u : 0u);
            for (auto a = elements.begin(); a != elements.end(); ++a) {
                for (auto b = std::next(a); b != elements.end(); ++b) {
                    if (a->first == ContextHUD::ELEMENT_SCOREBOARD && isTouchButton(b->first))
                        continue;
                    for (const Box& one : a->second) {
                        for (const Box& other : b->second)
                            EXPECT_FALSE(one.overlaps(other))
                                << elementName(a->first) << " " << print(one) << " and " << elementName(b->first)
                                << " " << print(other) << ", column " << column;
                    }
                }
            }
        }
    }
}

// The touch buttons stand in the top and bottom corners away from the
// panels, their centres 30 units in from the top and bottom edges, or 60
// where two players share the screen; the pause button 100 units in from
// the side, the missile and fire buttons 30. Each is in easy reach of a
// thumb, and the play field below the upper pair stays free for steering.
TEST(HudLayoutTest, TheTouchButtonsStandInTheCornersAwayFromThePanels)
{
    const struct {
        GameSetup::Kind kind;
        int players;
        int32_t touchFiringMode;
        Vec3 pause;
        Vec3 missile;
        Vec3 fire;
    } cases[] = {
        {GameSetup::Kind::SOLO, 1, 0, {300, 210, 0}, {370, 210, 0}, {370, -210, 0}},
        {GameSetup::Kind::SOLO, 1, 1, {-300, 210, 0}, {-370, 210, 0}, {-370, -210, 0}},
        {GameSetup::Kind::TWO_ON_ONE_COMPUTER, 2, 0, {300, 180, 0}, {370, 180, 0}, {370, -180, 0}},
        {GameSetup::Kind::TWO_ON_ONE_COMPUTER, 2, 2, {-300, 180, 0}, {-370, 180, 0}, {-370, -180, 0}},
        {GameSetup::Kind::NETWORK, 4, 0, {300, 210, 0}, {370, 210, 0}, {370, -210, 0}},
        {GameSetup::Kind::NETWORK, 4, 1, {-300, 210, 0}, {-370, 210, 0}, {-370, -210, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(int(c.kind)) + ", firing mode " + std::to_string(c.touchFiringMode));
        HudLayout shown({Language::ENGLISH, c.kind, c.players, OxaInput::INPUT_TOUCH, c.touchFiringMode});
        ASSERT_TRUE(shown.game.join());
        shown.game.step(2);
        const ContextHUD::TouchButtons& buttons = ContextHUD::touchButtons();
        EXPECT_EQ(buttons.pause, c.pause);
        EXPECT_EQ(buttons.missile, c.missile);
        EXPECT_EQ(buttons.fire, c.fire);
    }
}

// The boxes of a pop-up's panel and of its two texts.
std::vector<Box> popupBoxes(const Item& item)
{
    std::vector<Box> boxes{ContextHUD::boundsOf(item)};
    for (const BonusNotification::Line& line : static_cast<const BonusNotification*>(item.sprite)->lines()) {
        Item text;
        text.kind = Item::TEXT;
        text.name = line.text;
        text.position = line.position;
        text.scale = {line.squeeze, 1, 1};
        text.flags = line.flags;
        boxes.push_back(ContextHUD::boundsOf(text));
    }
    return boxes;
}

// While the oldest pop-up leaves, the whole list scrolls up by one place,
// the oldest under the upper panel, which is drawn over it. Every pop-up
// and its texts stay on the screen and inside its panel, clear of the
// others and of every other part of the display, on either side of the
// screen and with the longest texts, the weapon's name among them.
TEST(HudLayoutTest, PopupsScrollUpUnderTheUpperPanelClearOfTheRest)
{
    for (const int language : {int(Language::ENGLISH), int(Language::HEBREW)}) {
        SCOPED_TRACE("language " + std::to_string(language));
        HudLayout shown({language, GameSetup::Kind::NETWORK, 4, OxaInput::INPUT_MOUSE, 0});
        ASSERT_EQ(OXA->language->getCurrentLanguage(), language);
        ASSERT_TRUE(shown.game.join());
        shown.game.step(120);
        shown.fill();
        RoleScope scope(shown.client());
        ContextHUD& hud = shown.hud();
        hud.bonusPopups.pop_back();
        hud.addBonusPopup(0xFF3060C0, longestText(*OXA->language, u"BONUSNAME"),
                          longestText(*OXA->language, u"WEAPONNAME"));
        // The new one has slid in.
        for (int frame = 0; frame < 40; ++frame)
            hud.tick(0, HeadlessGame::FRAME);
        hud.bonusPopups.front()->timeInState = ContextHUD::POPUP_SECONDS + 0.5;
        const Box screen = ContextHUD::screenBox();
        for (const float scroll : {0.0f, 5.0f, 14.5f, 15.0f, 16.0f, 22.0f, 29.0f, 30.0f}) {
            SCOPED_TRACE("scroll " + std::to_string(scroll));
            hud.popupScroll = scroll;
            hud.tick(0, 0);
            std::vector<Box> others;
            std::vector<Box> upperPanel;
            std::vector<std::vector<Box>> popups;
            std::vector<float> heights;
            for (const Item& item : hud.layout()) {
                if (item.element == ContextHUD::ELEMENT_POPUPS) {
                    popups.push_back(popupBoxes(item));
                    heights.push_back(item.position.y);
                } else if (item.element == ContextHUD::ELEMENT_UPPER_PANEL) {
                    upperPanel.push_back(clipped(ContextHUD::boundsOf(item), screen));
                } else if (item.element != ContextHUD::ELEMENT_NONE) {
                    others.push_back(clipped(ContextHUD::boundsOf(item), screen));
                }
            }
            // At the end of its scroll the oldest may have gone.
            ASSERT_GE(popups.size(), ContextHUD::POPUPS_SHOWN - 1);
            for (size_t i = 0; i < popups.size(); ++i) {
                // Placed before the tick moves the scroll on; once the oldest
                // has gone the others stand one place up.
                const float first = popups.size() == ContextHUD::POPUPS_SHOWN ? std::floor(scroll) + 190 : 190;
                EXPECT_EQ(heights[i], first - 30 * float(i)) << i;
                const Box& panel = popups[i][0];
                EXPECT_TRUE(screen.contains(panel)) << i << " " << print(panel);
                EXPECT_FALSE(popups[i][1].overlaps(popups[i][2]))
                    << i << ": title " << print(popups[i][1]) << " and value " << print(popups[i][2]);
                for (size_t text = 1; text < popups[i].size(); ++text)
                    EXPECT_TRUE(panel.contains(popups[i][text])) << i << " " << print(popups[i][text]);
                for (const Box& other : others)
                    EXPECT_FALSE(panel.overlaps(other)) << i << " " << print(panel) << " and " << print(other);
                for (const Box& upper : upperPanel)
                    EXPECT_TRUE(i == 0 || !panel.overlaps(upper)) << i << " " << print(panel) << " and " << print(upper);
                for (size_t j = i + 1; j < popups.size(); ++j)
                    EXPECT_FALSE(panel.overlaps(popups[j][0])) << i << " and " << j;
            }
        }
    }
}

}  // namespace
