/*
 * Builds the settings screens, whose check boxes, option items and level items receive the address
 * of the value they edit, so nothing here copies an edit back. Screens with buttons of their own
 * poll them after the base tick and push the next screen on the context manager. The sound and
 * video screens also override leave, which calls applyGameSettings once the screen has finished.
 * Video modes take a detour: the item edits modeIndex, an index into two lists that listModes
 * fills in step.
 */
#include "game/frontend/ContextSettings.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextControls.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuValueItems.h"

#include <algorithm>
#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr float RIGHT_BUTTON_INSET = 128;
// Upper end of the range given to both volume items, whose lower end is 0.
constexpr int SOUND_LEVELS = 24;
// The range from 25 to 125 is exactly 20 steps of 5, so both ends can be reached by stepping; keep
// that when changing one of the three.
constexpr int LEAST_FPS = 25;
constexpr int MOST_FPS = 125;
constexpr int FPS_STEP = 5;
constexpr float SOUND_ITEM_X = 64;
constexpr float SOUND_BOX_X = -39;
// Distance of each check box column from the middle; the two columns of the video screen stand at
// plus and minus this value.
constexpr float VIDEO_COLUMN_X = 103;
// Keeps a size in the display settings.
constexpr int KEEP = -1;

// Adds a button at x 0 without a hint and returns it, because the screen has to keep the pointer
// to poll wasActivated.
MenuButton* addButton(ContextMenu& screen, float y, const std::u16string& caption)
{
    auto* button = new MenuButton({0, y, 0}, caption, u"");
    screen.addItem(button);
    return button;
}

}  // namespace

// The four rows lie evenly around y 0: with an itemSpacing of 40 they stand at 60, 20, -20 and
// -60. A fifth row means shifting all the factors by half a row.
ContextGameplayOptions::ContextGameplayOptions()
{
    MenuScreenParts::beginScreen(*this, TextId::GAMEPLAY);
    GameConfiguration& settings = GLOBAL->configuration;
    const float row = float(itemSpacing);
    addItem(new MenuCheckBox({0, 1.5f * row, 0}, &settings.bInGameHelp, text(TextId::TUTORIAL),
                             text(TextId::TUTORIALHINT)));
    addItem(new MenuCheckBox({0, 0.5f * row, 0}, &settings.bAllowWingman, text(TextId::ALLOWWINGMAN),
                             text(TextId::ALLOWWINGMANHINT)));
    addItem(new MenuCheckBox({0, -0.5f * row, 0}, &settings.bSatelliteAutoFire, text(TextId::SATELLITEAUTOFIRE),
                             text(TextId::SATELLITEAUTOFIREHINT)));
    addItem(new MenuCheckBox({0, -1.5f * row, 0}, &settings.bAllowCheats, text(TextId::ALLOWCHEATS),
                             text(TextId::ALLOWCHEATSHINT)));
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

ContextControlsDevice::ContextControlsDevice()
{
    MenuScreenParts::beginScreen(*this, TextId::CONTROLS);
    const float row = float(itemSpacing);
    touchButton = addButton(*this, 2 * row, text(TextId::DEVICE_TOUCHSCREEN));
    keyboardButton = addButton(*this, row, text(TextId::DEVICE_KEYBOARD));
    mouseButton = addButton(*this, 0, text(TextId::DEVICE_MOUSE));
    gamepadButton = addButton(*this, -row, MenuScreenParts::joystickAndGamepad());
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

// The checks are separate ifs and not a chain, so each button is asked on every tick, whatever the
// others answered.
void ContextControlsDevice::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    ContextManager& screens = *GLOBAL->contextManager;
    if (touchButton->wasActivated())
        screens.push(new ContextControlsTouch);
    if (keyboardButton->wasActivated())
        screens.push(new ContextControlsKeyboard);
    if (mouseButton->wasActivated())
        screens.push(new ContextControlsMouse);
    if (gamepadButton->wasActivated())
        screens.push(new ContextControlsGamepad);
}

ContextGraphicsOptions::ContextGraphicsOptions()
{
    MenuScreenParts::beginScreen(*this, TextId::GRAPHICS);
    // Only the first name's id is passed along with the range 0 to 1, so the names of the values
    // must follow one another in TextId, starting at ENUMDETAIL0.
    addItem(new MenuOptionItem({0, 0, 0}, &GLOBAL->configuration.detail, 0, 1, int(TextId::ENUMDETAIL0),
                               text(TextId::DETAIL), text(TextId::DETAILHINT)));
    advancedButton = new MenuButton({float(layoutRight) - RIGHT_BUTTON_INSET, float(-layoutTop), 0},
                                    text(TextId::ADVANCEDOPTIONS), u"");
    addItem(advancedButton);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

void ContextGraphicsOptions::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    if (advancedButton->wasActivated())
        GLOBAL->contextManager->push(new ContextAdvancedVideoOptions);
}

ContextSoundOptions::ContextSoundOptions()
{
    MenuScreenParts::beginScreen(*this, TextId::SOUND);
    GameConfiguration& settings = GLOBAL->configuration;
    addItem(new MenuOptionItem({SOUND_ITEM_X, 100, 0}, &settings.audioQuality, 0, 2, int(TextId::ENUMSOUNDQUALITY0),
                               text(TextId::SOUNDQUALITY), text(TextId::SOUNDQUALITYHINT)));
    addItem(new MenuLevelItem({SOUND_ITEM_X, 50, 0}, &settings.soundVolume, 0, SOUND_LEVELS,
                              text(TextId::SOUNDVOLUME), u""));
    addItem(new MenuLevelItem({SOUND_ITEM_X, 0, 0}, &settings.musicVolume, 0, SOUND_LEVELS,
                              text(TextId::MUSICVOLUME), u""));
    addItem(new MenuCheckBox({SOUND_BOX_X, -50, 0}, &settings.bInGameMusic, text(TextId::INGAMEMUSIC),
                             text(TextId::INGAMEMUSICHINT)));
    addItem(new MenuSettingsCheckBox({SOUND_BOX_X, -100, 0}, &settings.bMuteAudio, text(TextId::MUTEAUDIO),
                                     text(TextId::MUTEAUDIOHINT)));
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

// Both sizes are KEEP, so applying the sound settings leaves the display size alone. Nothing is
// applied when the screen is left unfinished, though the edited fields keep their new values.
void ContextSoundOptions::leave(bool bFinished)
{
    ContextMenu::leave(bFinished);
    if (bFinished)
        GLOBAL->applyGameSettings(KEEP, KEEP);
}

ContextAdvancedVideoOptions::ContextAdvancedVideoOptions()
{
    // Must come before the mode item is made: that item gets modeNames.data() and the count, and a
    // name added later could move the vector's storage and leave the item with a dangling pointer.
    listModes();
    MenuScreenParts::beginScreen(*this, TextId::ADVANCEDOPTIONS);
    GameConfiguration& settings = GLOBAL->configuration;
    const float row = float(itemSpacing);
    // Cuts off the half that an odd spacing gives: with an itemSpacing of 35, 87.5 becomes 87. The
    // rows below are whole spacings down from here and so stay on whole units too.
    const float top = std::trunc(2.5f * row);
    const int start = MenuLayoutDirection::anchorStart;
    // Mirrors the columns with the layout direction: a signF of 1 puts the left column at -103, a
    // signF of -1 puts it at 103.
    const float left = -VIDEO_COLUMN_X * MenuLayoutDirection::signF;
    // Every item of this screen except the back button goes through here, so that its caption is
    // anchored at the start side before it is added.
    const auto add = [this, start](MenuItem* item) {
        item->captionLocation = start;
        addItem(item);
    };
    // The last index is the count less one. listModes leaves at least one entry, so the range is
    // never 0 to -1.
    add(new MenuOptionItem({0, top, 0}, &modeIndex, 0, int(modeNames.size()) - 1, modeNames.data(),
                           text(TextId::VIDEOMODE), text(TextId::VIDEOMODEHINT)));
    auto* fps = new MenuValueItem({0, top - row, 0}, &settings.maxFramesPerSecond, LEAST_FPS, MOST_FPS, FPS_STEP,
                                  text(TextId::MAXIMUMFPS), text(TextId::MAXIMUMFPSHINT));
    add(fps);
    fullScreenBox = new MenuCheckBox({left, top - 2 * row, 0}, &settings.bFullScreen, text(TextId::FULLSCREEN),
                                     text(TextId::FULLSCREENHINT));
    add(fullScreenBox);
    // Shares a row with the full screen box, in the opposite column. The pointer is kept because
    // tickContents switches the box on and off.
    letterboxBox = new MenuCheckBox({-left, top - 2 * row, 0}, &settings.bLetterbox, text(TextId::LETTERBOX),
                                    text(TextId::LETTERBOXHINT));
    add(letterboxBox);
    add(new MenuCheckBox({left, top - 3 * row, 0}, &settings.bVerticalSync, text(TextId::VSYNC),
                         text(TextId::VSYNCHINT)));
    add(new MenuCheckBox({left, top - 4 * row, 0}, &settings.bBilinearFilter, text(TextId::BILINEARFILTER),
                         text(TextId::BILINEARFILTERHINT)));
    add(new MenuCheckBox({left, top - 5 * row, 0}, &settings.bShowFrameRate, text(TextId::SHOWFPS),
                         text(TextId::SHOWFPSHINT)));
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

// Fills modeNames and modeSizes in step, so that one index serves both: the name at i belongs to
// the size at i. With 800x600, 1024x768 and 1280x720 listed and 1024x768 in force, modeIndex
// becomes 1.
void ContextAdvancedVideoOptions::listModes()
{
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    const std::pair<int, int> current{graphics.videoModeWidth, graphics.videoModeHeight};
    for (const BasicLink* node = graphics.videoModes.firstChild; node; node = node->next) {
        // The list links plain BasicLink nodes; the cast relies on every node in videoModes being
        // a VideoMode.
        const auto* mode = static_cast<const VideoMode*>(node);
        modeNames.push_back(mode->toString());
        modeSizes.emplace_back(mode->width, mode->height);
    }
    const auto found = std::find(modeSizes.begin(), modeSizes.end(), current);
    modeIndex = found == modeSizes.end() ? 0 : int(found - modeSizes.begin());
    if (!modeSizes.empty())
        return;
    // A display that lists no modes keeps the size in force: the screen
    // needs one to show and to apply.
    const bool bKnown = current.first > 0 && current.second > 0;
    // With 1024 by 768 in force, that size becomes the only entry. With 0 by 0 the entry reads
    // "--" and is paired with KEEP, so leave asks for no new size. modeIndex is 0 in both cases
    // and fits the single entry.
    modeNames.push_back(bKnown ? VideoMode(current.first, current.second).toString() : std::u16string(u"--"));
    modeSizes.push_back(bKnown ? current : std::pair{KEEP, KEEP});
}

void ContextAdvancedVideoOptions::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    // Set after the base tick, in which the full screen box may have changed the flag, so the
    // letterbox box follows within the same tick. Only the box is disabled; bLetterbox keeps its
    // value.
    letterboxBox->bDisabled = !GLOBAL->configuration.bFullScreen;
}

void ContextAdvancedVideoOptions::leave(bool bFinished)
{
    ContextMenu::leave(bFinished);
    if (!bFinished)
        return;
    // The item limits modeIndex by the number of names, yet it is used on the sizes here; this
    // holds only while listModes adds to both lists together.
    const auto [width, height] = modeSizes[size_t(modeIndex)];
    GLOBAL->applyGameSettings(width, height);
}
