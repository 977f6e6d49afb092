/*
 * Leads the player from the choice of a game to the net manager that runs it. The first screen
 * turns the chosen row into a GameKind through the CHOICES table, and its game type decides the
 * next screen: the career menu, the settings screen or, for a playback, the net manager directly.
 * The settings screen edits the current profile's difficulty and the network fields of the
 * configuration in place, except the port, which it holds as text and writes back on each tick.
 * Its NEXT then pushes the net manager with the game type and flags it was given.
 */
#include "game/frontend/ContextStartGame.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextCareer.h"
#include "game/menu/ContextMessageBox.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuEditBox.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/menu/MenuValueItems.h"
#include "game/menu/MenuWidgets.h"
#include "game/matchmaking/ContextNetManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr uint32_t DESCRIPTION_COLOUR = 0xFF8000FF;
// Rows are spaced a quarter wider than itemSpacing to make room for the description below each
// caption.
constexpr float ROW_STEP_SHARE = 1.25f;
constexpr float DESCRIPTION_INDENT = 30;
constexpr float DESCRIPTION_DROP = 15;
constexpr int SIDE_BUTTON_WIDTH = 160;
// Half of SIDE_BUTTON_WIDTH, so a button centred on its position ends exactly at the layout's
// edge. Change the two together.
constexpr float SIDE_BUTTON_INSET = 80;
// Index of the playback row in CHOICES and also the number of rows shown in release mode, which
// works only while that row is the last.
constexpr int PLAYBACK_CHOICE = 5;
constexpr int MAX_PORT = 65535;
constexpr int KEYWORD_LENGTH = 15;
constexpr int PORT_LENGTH = 5;
constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 170;
constexpr int PORT_BOX_WIDTH = 96;

// One row of the start screen; its index in CHOICES is the value that gameChoice takes.
struct Choice {
    TextId caption;
    TextId description;
    ContextStartGame::GameKind kind;
};

// The kind lists gameType, bNetworkGame and bFriendsGame in that order. Both Internet rows have
// game type 3 and differ only in bFriendsGame, so code that must tell them apart has to look at
// the flag too.
constexpr std::array<Choice, 6> CHOICES = {{
    {TextId::LOCALGAME, TextId::LOCALGAMETEXT, {0, false, false}},
    {TextId::DOUBLEGAME, TextId::DOUBLEGAMETEXT, {1, false, false}},
    {TextId::LANGAME, TextId::LANGAMETEXT, {2, true, false}},
    {TextId::INTERNETPRIVATEGAME, TextId::INTERNETPRIVATEGAMETEXT, {3, true, true}},
    {TextId::INTERNETGAME, TextId::INTERNETGAMETEXT, {3, true, false}},
    {TextId::PLAYBACKGAME, TextId::PLAYBACKGAMETEXT, {4, false, false}},
}};

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

ContextManager& screens()
{
    return *GLOBAL->contextManager;
}

// Returns the button it was given, so that a new button can be narrowed and passed on to addItem
// in one expression.
MenuButton* narrow(MenuButton* button)
{
    button->setWidth(SIDE_BUTTON_WIDTH);
    return button;
}

}  // namespace

void showNetworkGamesUnavailable()
{
    auto* box = new ContextMessageBox;
    box->message = text(TextId::NETGAMESUNAVAILABLE);
    box->build();
    screens().push(box);
}

// Accepts 0 to 5 and treats anything else as a fatal error. Choice 3 gives game type 3 with
// friends, choice 4 the same type without. The playback row is accepted in release mode as well,
// where the screen merely doesn't offer it.
ContextStartGame::GameKind ContextStartGame::kindOf(int choice)
{
    if (choice < 0 || choice >= int(CHOICES.size()))
        OXA_FATAL(u"Should not be here.");
    return CHOICES[size_t(choice)].kind;
}

ContextStartGame::ContextStartGame()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    MenuScreenParts::addTitle(*this, TextId::STARTGAME);
    // Cut to a whole number: an itemSpacing of 35 gives 43.75 and so a step of 43.
    const float step = float(int(ROW_STEP_SHARE * float(itemSpacing)));
    const float columnX = -float(OXA->pOxaGraphics->virtualWidth / 4);
    // With a virtualWidth of 640 and a signF of 1, columnX is -160 and the descriptions start at
    // -130.
    const float descriptionX = (DESCRIPTION_INDENT + columnX) * MenuLayoutDirection::signF;
    const int choices = OXA->bReleaseMode ? PLAYBACK_CHOICE : PLAYBACK_CHOICE + 1;
    for (int i = 0; i < choices; ++i) {
        // Row 2 lies at y 0; with a step of 43 the first row is at 86 and the playback row at
        // -129.
        const float y = float(2 - i) * step;
        const Choice& choice = CHOICES[size_t(i)];
        // All choice buttons share the address of gameChoice and differ in the value i, which ties
        // them into one selection.
        addItem(new MenuChoiceButton({columnX, y, 0}, &gameChoice, i, text(choice.caption), u""));
        auto* description = new MenuLabel({descriptionX, y - DESCRIPTION_DROP, 0}, GLOBAL->fontSmall,
                                          DESCRIPTION_COLOUR, MenuLayoutDirection::textStart,
                                          text(choice.description));
        addChild(description);
    }
    const float bottom = float(-layoutTop);
    helpButton = narrow(new MenuButton({0, bottom, 0}, text(TextId::HELP), u""));
    addItem(helpButton);
    addItem(narrow(new MenuBackButton({SIDE_BUTTON_INSET - float(layoutRight), bottom, 0}, text(TextId::CANCEL), u"")));
    nextButton = narrow(new MenuButton({float(layoutRight) - SIDE_BUTTON_INSET, bottom, 0}, text(TextId::NEXT), u""));
    addItem(nextButton, true);
}

void ContextStartGame::tickContents(double time, double dt)
{
    ContextMenu::tickContents(time, dt);
    if (nextButton->wasActivated())
        startChosenGame();
    if (helpButton->wasActivated())
        screens().push(new ContextHelp);
}

// Choice 0 leads to the career menu and choice 5, game type 4, straight to the net manager;
// choices 1 to 4 go through the settings screen.
void ContextStartGame::startChosenGame()
{
    const GameKind kind = kindOf(gameChoice);
    oxaLog(u"ContextStartGame::tickContents", u"Starting net manager for gametype %d, bFriendsGame=%d", kind.gameType,
           int(kind.bFriendsGame));
    // A true result ends the method before any game screen is pushed. gameChoice is untouched, so
    // pressing NEXT again goes on with the same choice.
    if (kind.bNetworkGame && pushNetworkWizardUnlessConfigured())
        return;
    // A playback needs no settings.
    if (kind.gameType == 0)
        screens().push(new ContextCareerMenu);
    else if (kind.gameType == 4)
        screens().push(new ContextNetManager(kind.gameType, false, false));
    else
        screens().push(new ContextGameSettings(kind.gameType, kind.bFriendsGame));
}

// The port is copied into portText because the edit box works on a string; storePort turns it back
// into a number.
ContextGameSettings::ContextGameSettings(int gameType, bool bFriendsGame)
    : gameType(gameType), bFriendsGame(bFriendsGame),
      portText(formatString(u"%d", int(GLOBAL->configuration.serverPort))),
      hardestDifficulty(hardestOpenDifficulty(GLOBAL->profileManager.getCurrentProfile()))
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    MenuScreenParts::addTitle(*this, TextId::NETOPTIONSTITLE);
    const float row = float(itemSpacing);
    // The choice is the profile's own, kept however the screen is left; a
    // level the player may not (or no longer) choose is taken back first.
    int32_t& difficulty = GLOBAL->profileManager.getCurrentProfile().lastDifficulty;
    // Works through a reference, so the profile itself changes: a stored 3 becomes 1 when 1 is the
    // hardest open level. std::clamp needs hardestDifficulty to be at least 0. The item below gets
    // the field's address, so the current profile must stay in place while this screen is open.
    difficulty = std::clamp(difficulty, 0, hardestDifficulty);
    const std::u16string difficultyHint = gameType == 1 ? u"" : text(TextId::NETOPTIONSDIFFICULTYHINT);
    addItem(new MenuOptionItem({0, 3 * row, 0}, &difficulty, 0, hardestDifficulty, int(TextId::ENUMDIFFICULTY0),
                               text(TextId::NETOPTIONSDIFFICULTY), difficultyHint));
    unlockablesButton = new MenuButton({0, row, 0}, text(TextId::UNLOCKABLESDOTS), u"");
    addItem(unlockablesButton);
    if (gameType == 3)
        addNetworkRows();
    const float bottom = float(-layoutTop);
    addItem(narrow(new MenuBackButton({SIDE_BUTTON_INSET - float(layoutRight), bottom, 0}, text(TextId::BACK), u"")));
    nextButton = narrow(new MenuButton({float(layoutRight) - SIDE_BUTTON_INSET, bottom, 0}, text(TextId::NEXT), u""));
    addItem(nextButton);
}

// Called for game type 3 only. The keyword or the search range takes the row at 2 * row, which the
// constructor leaves free between the difficulty and the unlockables button.
void ContextGameSettings::addNetworkRows()
{
    GameConfiguration& settings = GLOBAL->configuration;
    const float row = float(itemSpacing);
    if (bFriendsGame) {
        addItem(new MenuFixedStringEditBox({0, 2 * row, 0}, &settings.networkKeyword, KEYWORD_LENGTH,
                                           text(TextId::NETOPTIONSKEYWORD), text(TextId::NETOPTIONSKEYWORDHINT)));
    } else {
        addItem(new MenuOptionItem({0, 2 * row, 0}, &settings.searchRange, 0, 2, int(TextId::ENUMNETRANGE0),
                                   text(TextId::NETOPTIONSRANGE), text(TextId::NETOPTIONSRANGEHINT)));
        auto* frame = new MenuGraphicButton({0, -1.5f * row - 10, 0}, FRAME_WIDTH, FRAME_HEIGHT, false,
                                            text(TextId::ADVANCEDOPTIONS));
        addChild(frame);
        auto* doNotMatch = new MenuCheckBox({-103, -75, 0}, &bDoNotMatch, text(TextId::NETOPTIONSDONOTMATCH),
                                            text(TextId::NETOPTIONSDONOTMATCHHINT));
        doNotMatch->captionLocation = MenuLayoutDirection::anchorEnd;
        frame->addChild(doNotMatch);
        // The boxes inside the frame are its children and don't pass through this screen's
        // addItem, so they have to be registered for navigation one by one.
        addNavigationTarget(doNotMatch);
        auto* port = new MenuEditBox({-80, -125, 0}, &portText, PORT_LENGTH, text(TextId::NETOPTIONSFORCEPORT),
                                     text(TextId::NETOPTIONSFORCEPORTHINT));
        // Digits only and at most five of them, so typed text can't give a negative port or a
        // number too large for atoi.
        port->allowedCharacters = u"0123456789";
        port->setWidth(PORT_BOX_WIDTH);
        port->captionLocation = MenuLayoutDirection::anchorEnd;
        frame->addChild(port);
        addNavigationTarget(port);
    }
    networkWizardButton = new MenuButton({0, float(-layoutTop), 0}, text(TextId::NETWORKWIZARDDOTS), u"");
    addItem(networkWizardButton);
}

void ContextGameSettings::tickContents(double time, double dt)
{
    // Set before the base tick, so NEXT goes by the keyword as it stood before this tick's input;
    // a first typed letter enables it one tick later.
    if (bFriendsGame)
        nextButton->bDisabled = GLOBAL->configuration.networkKeyword.retrieve().empty();
    ContextMenu::tickContents(time, dt);
    if (unlockablesButton->wasActivated())
        screens().push(new ContextCareerUnlockables);
    // The pointer stays null unless addNetworkRows ran, that is, for each game type but 3.
    if (networkWizardButton && networkWizardButton->wasActivated())
        screens().push(new ContextNetworkWizard1);
    if (nextButton->wasActivated())
        start();
    // Runs on each tick and not just on NEXT, so a typed port is kept when the player goes back.
    // Without a port box, portText still holds the number read in the constructor.
    storePort();
}

// Internet games need the master server's address, which the network
// wizard stores.
void ContextGameSettings::start()
{
    // An address equal to a default-made NetAddress counts as not set. The return comes before
    // bFinished is set, so this screen stays open under the message. Other game types skip the
    // test.
    if (gameType == 3 && GLOBAL->configuration.masterServer == NetAddress()) {
        showNetworkGamesUnavailable();
        return;
    }
    bFinished = true;
    screens().push(new ContextNetManager(gameType, bFriendsGame, bDoNotMatch));
}

// Text that is empty gives 0, "8080" gives 8080 and "70000" is cut to 65535.
void ContextGameSettings::storePort()
{
    const int port = std::atoi(wideToUtf8(portText).c_str());
    GLOBAL->configuration.serverPort = std::clamp(port, 0, MAX_PORT);
}
