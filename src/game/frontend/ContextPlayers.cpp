/*
 * Shows the player profiles in one dialog and takes a new name in a second, both drawn over the
 * screen before them. The list dialog selects and deletes directly in the global profile manager
 * and pushes the name dialog to add a player. Drawing, clicking and anchors all compute their rows
 * from the same list constants, so these must agree. The name dialog merges on-screen keys and the
 * keyboard into one character per tick, edits the name with it, and creates the profile once a
 * name that is not blank is confirmed.
 */
#include "game/frontend/ContextPlayers.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/StringUtil.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/TextLabel.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/menu/MenuPanel.h"
#include "game/frontend/MenuScreenParts.h"

#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t OTHER_PLAYER_COLOUR = 0xFFBF80FF;
constexpr int FALLBACK_FONT = 0x200;
constexpr int CENTRED_MID = 0x14;
constexpr int LEFT_EDGE_FALLBACK = 0x202;
constexpr char16_t CURRENT_MARK = u'\u0001';
constexpr char16_t BACKSPACE_GLYPH = u'\u0003';
// Distance from the top of a row down to the y of its text; drawNames and getAnchor share it so
// that anchors line up with the names.
constexpr float NAME_ROW_DROP = 15;
constexpr float NAME_WIDTH = 300;
// The mark stands a little further out on the right than on the left.
constexpr float MARK_X_LEFT_TO_RIGHT = -160;
constexpr float MARK_X_RIGHT_TO_LEFT = 165;
constexpr int BUTTON_WIDTH = 160;
constexpr float BUTTON_ROW_Y = -128;
constexpr float BUTTON_PITCH = 170;
// Adding stops at eight players, deleting at one.
constexpr int MOST_PLAYERS_ADDED = 8;

constexpr char16_t BACKSPACE = 8;
constexpr char16_t ENTER = 13;
constexpr char16_t SPACE = 32;
constexpr float CURSOR_BLINKS = 8;
constexpr float NAME_FIT_WIDTH = 600;
constexpr int KEY_WIDTH = 72;
constexpr int KEYS_PER_ROW = 7;
// Two more than KEY_WIDTH, which leaves a narrow gap between neighbouring keys.
constexpr float KEY_PITCH = 74;
constexpr float KEY_ROWS_TOP = 50;
constexpr float KEY_ROW_PITCH = 50;

// Where the name-entry widgets stand in each input mode.
struct NameEntryLayout {
    float panelHeight;
    float labelY;
    float okY;
};
constexpr NameEntryLayout KEYBOARD_LAYOUT{256, 50, -80};
constexpr NameEntryLayout TOUCH_LAYOUT{400, 150, -150};

Sound& popSound()
{
    return *static_cast<Sound*>(OXA->resourceManager->find(true, u"pop"));
}

bool isTouchMode()
{
    return OXA->input->inputMode == OxaInput::INPUT_TOUCH;
}

std::u16string trimmed(const std::u16string& text)
{
    constexpr std::u16string_view BLANKS = u" \t\r\n";
    const size_t first = text.find_first_not_of(BLANKS);
    // Text made only of blanks ends here, so the search from the end below always finds something.
    // For "  Al B " the first index is 2 and the last 5, which keeps 4 characters, "Al B".
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// A fixed-width button placed without the right-to-left mirroring.
MenuButton* placedButton(MenuButton* button, const Vec3& at)
{
    button->setWidth(BUTTON_WIDTH);
    button->setPosition(at);
    return button;
}

}  // namespace

ContextPlayers::ContextPlayers()
{
    bOwned = true;
    addChild(new MenuPanel({0, 0, 0}, 640, 384, true, text(TextId::PLAYERS)));
    addButton = placedButton(new MenuButton({}, text(TextId::ADDPLAYER), u""), {-BUTTON_PITCH, BUTTON_ROW_Y, 0});
    addItem(addButton);
    deleteButton = placedButton(new MenuButton({}, text(TextId::DELETEPLAYER), u""), {0, BUTTON_ROW_Y, 0});
    deleteButton->confirmText = text(TextId::CONFIRM);
    addItem(deleteButton);
    addItem(placedButton(new MenuBackButton({}, text(TextId::DONE), u""), {BUTTON_PITCH, BUTTON_ROW_Y, 0}));
    addItem(new PlayerListAnchors);
    popSound().play();
}

void ContextPlayers::tickContents(double t, double step)
{
    ProfileManager& profiles = GLOBAL->profileManager;
    // The button states are set before the base class ticks, so that input in this tick already
    // meets them. With a single profile left, deleting is disabled, so this screen does not empty
    // the list.
    const int n = profiles.countProfiles();
    addButton->bDisabled = n >= MOST_PLAYERS_ADDED;
    deleteButton->bDisabled = n < 2;
    ContextMenu::tickContents(t, step);
    if (addButton->wasActivated())
        GLOBAL->contextManager->push(new ContextEnterName(true));
    else if (deleteButton->wasActivated())
        profiles.deleteProfile(profiles.currentIndex);
    // Counted afresh, because a deletion just above makes n one too high and a click could then
    // pick a row that is gone.
    if (OXA->input->anyContactPressed())
        pickClickedRow(profiles.countProfiles());
}

// With y pointing up, a row covers the band from just above its bottom up to and including its
// top, so a shared border belongs to the lower row alone. If the list began at 100 with a pitch of
// 30, row 1 would take y above 40 and up to 70. Clicks outside the list change nothing.
void ContextPlayers::pickClickedRow(int n)
{
    const Vec3 p = mousePosition;
    if (p.x < LIST_LEFT || p.x >= LIST_RIGHT)
        return;
    for (int i = 0; i < n; ++i) {
        const float top = LIST_TOP - ROW_PITCH * float(i);
        if (p.y > top - ROW_PITCH && p.y <= top) {
            GLOBAL->profileManager.selectProfile(i);
            return;
        }
    }
}

void ContextPlayers::drawContents()
{
    // The previous screen is drawn first so that it shows behind the panel; with no previous
    // screen the step is skipped.
    if (prev)
        static_cast<Context*>(prev)->renderScreen();
    ContextMenu::drawContents();
    drawNames(GLOBAL->profileManager.countProfiles());
}

void ContextPlayers::drawNames(int n)
{
    const ProfileManager& profiles = GLOBAL->profileManager;
    // A negative sign means right-to-left layout, in which names start from the right edge of the
    // list.
    const bool bRightToLeft = MenuLayoutDirection::sign < 0;
    FontQuad* font = GLOBAL->fontMedium;
    for (int i = 0; i < n; ++i) {
        const float y = LIST_TOP - NAME_ROW_DROP - ROW_PITCH * float(i);
        const bool bCurrent = i == profiles.currentIndex;
        TextLabel label(bRightToLeft ? LIST_RIGHT : LIST_LEFT, y, 0, profiles.getProfileName(i), font,
                        bCurrent ? WHITE : OTHER_PLAYER_COLOUR);
        label.printFlags = MenuLayoutDirection::textStartMid | FALLBACK_FONT;
        label.bShadow = false;
        label.fitWidth(NAME_WIDTH, false);
        label.render();
        if (bCurrent)
            font->drawText(bRightToLeft ? MARK_X_RIGHT_TO_LEFT : MARK_X_LEFT_TO_RIGHT, y, 0, WHITE, CENTRED_MID,
                           std::u16string(1, CURRENT_MARK));
    }
}

Vec3 PlayerListAnchors::getAnchor(int index)
{
    // The count is read on each call, so the anchors follow added and deleted players without
    // being rebuilt.
    if (index < 0 || index >= GLOBAL->profileManager.countProfiles())
        return NO_ANCHOR;
    const float y = ContextPlayers::LIST_TOP - NAME_ROW_DROP - ContextPlayers::ROW_PITCH * float(index);
    return toVirtual({ContextPlayers::LIST_LEFT, y, 0});
}

ContextEnterName::ContextEnterName(bool bAddMode)
{
    bOwned = true;
    // Outside add mode Escape does not close the dialog, so the player has to confirm a name.
    bEscapeCloses = bAddMode;
    bKeyboardNavigation = false;
    buildLayout();
    popSound().play();
}

// Rebuilds every widget for the current input mode. The typed text lives in name and not in the
// label, so it survives the rebuild, while nameLabel and okButton are pointed at the new objects.
void ContextEnterName::buildLayout()
{
    deleteAllChildren();
    // Must go along with the deleted children, or targets of the old layout would remain beside
    // the new ones.
    navigationTargets.clear();
    const NameEntryLayout& layout = isTouchMode() ? TOUCH_LAYOUT : KEYBOARD_LAYOUT;
    addChild(new MenuPanel({0, 0, 0}, 640, layout.panelHeight, true, text(TextId::ENTERYOURNAME)));
    nameLabel = new MenuLabel({0, layout.labelY, 0}, GLOBAL->fontLarge, WHITE, LEFT_EDGE_FALLBACK, u"");
    addChild(nameLabel);
    okButton = new MenuButton({0, layout.okY, 0}, text(TextId::OK), u"");
    okButton->setWidth(BUTTON_WIDTH);
    addItem(okButton);
    if (isTouchMode())
        addOnScreenKeys();
}

void ContextEnterName::addOnScreenKeys()
{
    const auto key = [this](const Vec3& at, std::u16string caption, char16_t code) {
        // The button gets the address of keyCode and reports its character through it.
        auto* button = new MenuKeyButton(at, &keyCode, code, std::move(caption), u"");
        button->setWidth(KEY_WIDTH);
        addItem(button);
    };
    // Letters fill rows of seven, centred on column 3. For z, i is 25, so it lands in column 4 of
    // row 3, at x = 74 and y = 50 - 150 = -100.
    for (int i = 0; i < 26; ++i) {
        const char16_t letter = char16_t(u'a' + i);
        key({KEY_PITCH * float(i % KEYS_PER_ROW - 3), KEY_ROWS_TOP - KEY_ROW_PITCH * float(i / KEYS_PER_ROW), 0},
            std::u16string(1, letter), letter);
    }
    // The letters leave the last two places of the fourth row free, and space and backspace fill
    // them.
    const float lastRow = KEY_ROWS_TOP - 3 * KEY_ROW_PITCH;
    key({2 * KEY_PITCH, lastRow, 0}, u" ", SPACE);
    key({3 * KEY_PITCH, lastRow, 0}, std::u16string(1, BACKSPACE_GLYPH), BACKSPACE);
}

void ContextEnterName::onInputModeChange()
{
    if (isTouchMode())
        setMenuNavigationMode(POINTER_NAVIGATION);
    buildLayout();
}

void ContextEnterName::tickContents(double t, double step)
{
    // Cleared before the base class ticks, since the on-screen keys write to it; otherwise one
    // press would repeat in each later tick.
    keyCode = 0;
    ContextMenu::tickContents(t, step);
    // An on-screen key takes precedence over a keyboard character that arrives in the same tick.
    const char16_t c = keyCode != 0 ? keyCode : OXA->input->character;
    edit(c);
    showName();
    const std::u16string newName = trimmed(name);
    okButton->bDisabled = newName.empty();
    const bool bConfirmed = okButton->wasActivated() || c == ENTER;
    // The disabled flag is tested as well, because Enter does not pass through the button and
    // would otherwise confirm a blank name.
    if (okButton->bDisabled || !bConfirmed)
        return;
    GLOBAL->profileManager.createProfile(newName);
    GLOBAL->configuration.bInGameHelp = true;
    bFinished = true;
}

// Backspace on an empty name does nothing and makes no sound. Other codes below 32 are dropped,
// among them Enter and the 0 that stands for no key. At MAX_NAME characters further typing is
// ignored, but backspace still works.
void ContextEnterName::edit(char16_t c)
{
    if (c == BACKSPACE) {
        if (!name.empty()) {
            popSound().playAtFrequency(2.0f);
            name.pop_back();
        }
    } else if (c >= SPACE && name.size() < MAX_NAME) {
        popSound().play();
        name += c;
    }
}

void ContextEnterName::showName()
{
    nameLabel->text = name;
    // Undoes the shrinking of an earlier, longer name before the width is judged again.
    nameLabel->scale = {1, 1, 1};
    float width = 0;
    float height = 0;
    nameLabel->font->measureText(width, height, false, nullptr, LEFT_EDGE_FALLBACK, name);
    // Only the width is squeezed: a name 800 wide gets the scale 0.75 and starts at x = -300,
    // which keeps it centred.
    if (width > NAME_FIT_WIDTH)
        nameLabel->scale.x = NAME_FIT_WIDTH / width;
    nameLabel->position.x = -nameLabel->scale.x * width / 2;
    nameLabel->updateVisuals();
    // The cursor is added after measuring, so that its blinking does not shift the name. It shows
    // in the even eighths of each time unit.
    if (int(std::floor(time * CURSOR_BLINKS)) % 2 == 0)
        nameLabel->text += u'_';
}

void ContextEnterName::drawContents()
{
    if (prev)
        static_cast<Context*>(prev)->renderScreen();
    ContextMenu::drawContents();
}
