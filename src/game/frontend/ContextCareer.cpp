/*
 * Builds the solo career screens: the mission menu, medals, medal details, statistics and
 * unlockables, each filled in its constructor from the current profile. Their tick methods poll
 * the buttons and push the next screen, move a strip or start the game. The mission menu's choice
 * buttons hold pointers to its choice and to the profile's lastDifficulty, so a pick needs no
 * copying afterwards. Unlockables and medal details both use PanelStrip, which moves the camera of
 * a nested context while the title and arrows outside it stay put. The switch of one unlockable
 * feeds back into the mission menu, where it opens the hardest difficulty.
 */
#include "game/frontend/ContextCareer.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/Camera.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "engine/media/Skin.h"
#include "engine/net/NetHost.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/records/HttpRequest.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/CareerWidgets.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextUploads.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuWidgets.h"

#include <algorithm>
#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t HINT_COLOUR = 0xFF8000FF;
constexpr uint32_t CAPTION_COLOUR = 0xFFBF80FF;
constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr float SIDE_BUTTON_INSET = 80;
constexpr float DIFFICULTY_SCALE = 0.75f;
// Also the last index of difficultyButtons and the last offset added to the first difficulty's
// text ids, so the array size and the texts must change together with it.
constexpr int HARDEST = 2;
// Unlockable 0 allows the hardest difficulty.
constexpr int SUPERSTAR_UNLOCKABLE = 0;
constexpr float PANEL_WIDTH = 320;
constexpr float PANEL_HEIGHT = 346;
constexpr const char16_t* WORLD_WIDE_CAREERS = u"careertable.php";

constexpr float STATS_TOP = 150;
constexpr float STATS_PITCH = 30;
constexpr float STATS_GAP = 5;
// Adding the largest units part gives 1,999,999,999, which still fits an int32_t.
constexpr int32_t THOUSAND_MILLIONS = 1000000000;

constexpr int STRIP_PANEL_Y = 20;
constexpr int ARROW_WIDTH = 50;
constexpr char16_t PREVIOUS_GLYPH = u'\u0003';
constexpr char16_t NEXT_GLYPH = u'\u0004';
constexpr int LEFT_EDGE_RAISED = 0x12;
constexpr int CENTRED_RAISED = 0x14;
// Just left of x = 0, the point where drawContents places the key count.
constexpr float KEY_ICON_X = -20;
// Indices into switchedOn. Their order decides which one wins if two are switched on in the same
// tick.
constexpr std::array<int, 3> ENGINE_COLOURS{17, 18, 19};

struct MedalPlace {
    int medal;
    float x;
    float y;
};
// Each medal number from 0 to 14 appears exactly once, so no medal is missing or doubled. The
// entries follow the order in which the ribbons are added, not the medal numbers.
constexpr std::array<MedalPlace, Career::MEDALS> MEDAL_PLACES{{{12, 120, 75},
                                                                {13, -120, 75},
                                                                {14, 0, 120},
                                                                {0, -320, -100},
                                                                {1, -250, -100},
                                                                {2, 180, 220},
                                                                {3, 280, -130},
                                                                {4, -260, 50},
                                                                {5, 275, 30},
                                                                {7, -310, 190},
                                                                {8, -180, 240},
                                                                {6, 310, 200},
                                                                {10, -130, -120},
                                                                {9, 130, -110},
                                                                {11, 0, -90}}};

// The unlockables by strip position, with their prices in keys.
struct Offer {
    int unlockable;
    int cost;
};
// Each unlockable from 0 to 19 appears exactly once. The prices never fall from one entry to the
// next, so the strip runs from cheapest to dearest.
constexpr std::array<Offer, Career::UNLOCKABLES> OFFERS{{{18, 10},  {19, 10},  {17, 10},  {15, 20},  {0, 40},
                                                         {3, 50},   {2, 50},   {1, 50},   {16, 50},  {7, 75},
                                                         {6, 75},   {5, 100},  {13, 150}, {14, 150}, {4, 200},
                                                         {10, 250}, {11, 250}, {8, 250},  {9, 250},  {12, 1000}}};

bool isRightToLeft()
{
    return OXA->language->isRightToLeft();
}

// Returns a reference to the current profile, so writing through it changes the profile itself. A
// caller that needs the old values must take a copy.
ProfileData& profile()
{
    return GLOBAL->profileManager.getCurrentProfile();
}

MenuButton* addArrowButton(ContextMenu& screen, float x, char16_t glyph)
{
    auto* button = new MenuButton({x * MenuLayoutDirection::signF, float(-screen.layoutTop), 0},
                                  std::u16string(1, glyph), u"");
    button->setWidth(ARROW_WIDTH);
    screen.addItem(button);
    return button;
}

// The label is returned without a parent; the caller has to add it to the screen.
MenuLabel* hintLabel(float x, float y, TextId id)
{
    return new MenuLabel({x * MenuLayoutDirection::signF, y, 0}, GLOBAL->fontSmall, HINT_COLOUR,
                         MenuLayoutDirection::textStart, text(id));
}

}  // namespace

ContextCareerMenu::ContextCareerMenu()
{
    MenuScreenParts::beginScreen(*this, TextId::SOLOTITLE);
    addMissionChoices();
    addCareerPanel();
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    nextButton = new MenuButton({float(layoutRight) - SIDE_BUTTON_INSET, float(-layoutTop), 0}, text(TextId::NEXT),
                                u"");
    nextButton->setWidth(SIDE_BUTTON_WIDTH);
    addItem(nextButton, true);
}

// Lays out the continue button, the new mission button and the three difficulties in one column.
// Continuing needs a wave or a planet save; without either, the button is disabled with an
// explanation and the choice moves to a new mission, so the menu does not open on a disabled
// choice.
void ContextCareerMenu::addMissionChoices()
{
    const float x0 = 100 - float(OXA->pOxaGraphics->virtualWidth) / 2;
    const float y0 = 2 * float(itemSpacing);
    const ProfileData& current = profile();
    const bool bWaveSave = current.savegamePresent[ProfileData::SAVEGAME_WAVE];
    const bool bPlanetSave = current.savegamePresent[ProfileData::SAVEGAME_PLANET];

    continueButton = new MenuChoiceButton({x0, y0, 0}, &choice, CONTINUE, text(TextId::SOLOCONTINUEGAME), u"");
    addItem(continueButton);
    if (bWaveSave || bPlanetSave) {
        // When both saves are present, the hint for the wave save is shown.
        addChild(hintLabel(x0 + 30, y0 - 15,
                           bWaveSave ? TextId::SOLOCONTINUEGAMEHINT1 : TextId::SOLOCONTINUEGAMEHINT2));
    } else {
        continueButton->bDisabled = true;
        continueButton->disabledHint = text(TextId::SOLOCONTINUEGAMEHINTDISABLED);
        choice = NEW_MISSION;
    }
    addItem(new MenuChoiceButton({x0, y0 - 75, 0}, &choice, NEW_MISSION, text(TextId::SOLONEWGAME), u""));
    addChild(hintLabel(x0 + 30, y0 - 90,
                       bWaveSave || bPlanetSave ? TextId::SOLONEWGAMEHINT1 : TextId::SOLONEWGAMEHINT2));
    for (int d = 0; d <= HARDEST; ++d) {
        // The button works directly on the profile's lastDifficulty, so the stored pick is the one
        // selected when the menu opens. The text ids of the difficulties and of their hints must
        // be consecutive: d = 2 reads ENUMDIFFICULTY0 + 2 and DIFFICULTY0HINT + 2.
        auto* button = new MenuChoiceButton({x0 + 80, y0 - 150 - 40 * float(d), 0}, &profile().lastDifficulty, d,
                                            text(TextId(int(TextId::ENUMDIFFICULTY0) + d)),
                                            text(TextId(int(TextId::DIFFICULTY0HINT) + d)));
        button->baseScale = DIFFICULTY_SCALE;
        difficultyButtons[size_t(d)] = button;
        addItem(button);
    }
}

void ContextCareerMenu::addCareerPanel()
{
    // Cut to a whole unit: an item spacing of 45 gives 112.5, which becomes 112.
    const float yp = std::trunc(float(itemSpacing) * 2.5f);
    const float xp = float(layoutRight) - 160;
    auto* panel = new MenuGraphicButton({xp, yp - 3 * float(itemSpacing) + 16, 0}, PANEL_WIDTH, PANEL_HEIGHT, false,
                                        text(TextId::MYCAREER));
    addChild(panel);
    // These items are children of the panel and do not go through the screen's addItem, so each
    // has to be registered as a navigation target separately. They are created without a position
    // and placed here, 50 units apart.
    const auto button = [&](float y, MenuButton* item) {
        item->setPosition({xp * MenuLayoutDirection::signF, y, 0});
        panel->addChild(item);
        addNavigationTarget(item);
        return item;
    };
    medalsButton = button(yp - 50, new MenuButton({}, text(TextId::MEDALS), u""));
    statisticsButton = button(yp - 100, new MenuButton({}, text(TextId::STATISTICS), u""));
    unlockablesButton = button(yp - 150, new MenuButton({}, text(TextId::UNLOCKABLES), u""));
    uploadButton = button(yp - 200, new MenuButton({}, text(TextId::UPLOADCAREER), text(TextId::UPLOADCAREERHINT)));
    auto* link = new MenuLinkButton({}, text(TextId::WORLDWIDECAREERS), text(TextId::WORLDWIDECAREERSHINT));
    link->url = getWebPageAddress(WORLD_WIDE_CAREERS);
    button(yp - 250, link);
}

// The order matters. The mission choice first opens or closes all difficulty buttons,
// lockDifficulties then closes the hardest one again if it is locked, and the base class ticks the
// menu with those states already in place.
void ContextCareerMenu::tickContents(double t, double step)
{
    for (MenuChoiceButton* button : difficultyButtons)
        button->bDisabled = choice != NEW_MISSION;
    // Cleared on each tick because the unlockable may have been switched on since the last one;
    // lockDifficulties sets the hint again while the difficulty is still locked.
    difficultyButtons[HARDEST]->disabledHint.clear();
    lockDifficulties();
    ContextMenu::tickContents(t, step);
    ContextManager& screens = *GLOBAL->contextManager;
    if (medalsButton->wasActivated())
        screens.push(new ContextCareerMedals);
    if (statisticsButton->wasActivated())
        screens.push(new ContextCareerStatistics);
    if (unlockablesButton->wasActivated())
        screens.push(new ContextCareerUnlockables);
    // The wizard call is reached only after an activation, and the upload screen is pushed only if
    // that call returns false.
    if (uploadButton->wasActivated() && !pushNetworkWizardUnlessConfigured())
        screens.push(new ContextCareerUpload);
    if (nextButton->wasActivated())
        startGame();
}

// Looks at the switch and not at the purchase: an unlockable that is bought but switched off still
// leaves 1 as the hardest difficulty.
int hardestOpenDifficulty(const ProfileData& profile)
{
    return profile.switchedOn[SUPERSTAR_UNLOCKABLE] != 0 ? HARDEST : HARDEST - 1;
}

void ContextCareerMenu::lockDifficulties()
{
    ProfileData& current = profile();
    const int hardest = hardestOpenDifficulty(current);
    if (hardest == HARDEST)
        return;
    difficultyButtons[HARDEST]->bDisabled = true;
    difficultyButtons[HARDEST]->disabledHint = text(TextId::FEATURELOCKED);
    // Lowers the stored pick as well: 2 becomes 1, while 0 and 1 stay. Otherwise the profile could
    // keep a difficulty whose button is disabled.
    current.lastDifficulty = std::min(current.lastDifficulty, hardest);
}

void ContextCareerMenu::startGame()
{
    bFinished = true;
    ProfileData& current = profile();
    // A new mission clears the present flags of all saves; continuing leaves them alone.
    // ContextNetManager gets the same arguments for both choices, so the difference made here lies
    // in these flags.
    if (choice == NEW_MISSION)
        current.savegamePresent.fill(false);
    auto* game = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
    GLOBAL->contextManager->push(game);
}

ContextCareerMedals::ContextCareerMedals()
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    // The count is read once, when the screen is built, and handed to the ribbon.
    for (const MedalPlace& place : MEDAL_PLACES)
        addItem(new MedalRibbon(place.medal, place.x, place.y, 0, profile().medals[size_t(place.medal)]));
    auto* title = new TextLabel(0, float(layoutTop), 0, text(TextId::CAREERMEDALS), GLOBAL->fontLarge, WHITE);
    title->printFlags = TextLabel::DEFAULT_PRINT_FLAGS + 0x10;
    // The title gets 35 percent of the virtual width in whole units: a width of 1024 gives 358.4,
    // which becomes 358.
    title->fitWidth(std::trunc(float(OXA->pOxaGraphics->virtualWidth) * 0.35f), true);
    addChild(title);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    detailsButton = new MenuButton({float(layoutRight) - SIDE_BUTTON_INSET, float(-layoutTop), 0},
                                   text(TextId::DETAILSDOTS), u"");
    detailsButton->setWidth(SIDE_BUTTON_WIDTH);
    addItem(detailsButton);
}

void ContextCareerMedals::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    if (detailsButton->wasActivated())
        GLOBAL->contextManager->push(new ContextMedalDetails);
}

// Joins two numbers that together exceed an int32_t. With no thousand-millions the low part is
// formatted alone and is not clamped.
std::u16string formatCareerScore(int32_t low, int32_t billions)
{
    if (billions == 0)
        return formatThousands(low);
    // The units part stays below a thousand millions; a damaged record must
    // not overflow the padding.
    const int32_t units = std::clamp(low, 0, THOUSAND_MILLIONS - 1);
    // Adding a thousand millions forces leading zeros, and substr drops the extra 1 but keeps the
    // separator after it. With billions = 3 and low = 42007, the second part is 1,000,042,007, cut
    // to ,000,042,007, and the result is 3,000,042,007.
    return formatThousands(billions) + formatThousands(units + THOUSAND_MILLIONS).substr(1);
}

// Fractions of a second are dropped. For 3725.9 seconds, s is 3725, hours is 1, the minutes are 62
// - 60 = 2 and the seconds 5, giving 01:02:05. Two digits are only a minimum, so 100 hours print
// as 100:00:00.
std::u16string formatFlightTime(double seconds)
{
    const int s = int(seconds);
    const int hours = s / 3600;
    return formatString(u"%02d:%02d:%02d", hours, s / 60 - hours * 60, s % 60);
}

// A whole of zero or less gives 0.00% and avoids the division. The result is not capped: 1 of 3
// gives 33.33%, and 3 of 2 would give 150.00%.
std::u16string formatPercentage(int32_t part, int32_t whole)
{
    const float p = whole > 0 ? 100.0f * float(part) / float(whole) : 0.0f;
    return formatString(u"%.2lf%%", double(p));
}

ContextCareerStatistics::ContextCareerStatistics()
{
    MenuScreenParts::beginScreen(*this, TextId::CAREERSTATISTICS);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    // The values are turned into text here once, so the rows show the totals as they were when the
    // screen was opened.
    const Stats& s = profile().careerStats;
    const std::pair<TextId, std::u16string> rows[] = {
        {TextId::STATSCORE, formatCareerScore(s.score, s.scoreThousandMillions)},
        {TextId::STATPLAYTIME, formatFlightTime(s.time)},
        {TextId::STATMISSIONSFLOWN, formatThousands(s.missionsFlown)},
        {TextId::STATMISSIONSCOMPLETED, formatThousands(s.missionsCompleted)},
        {TextId::STATMISSILESFIRED, formatThousands(s.missilesUsed)},
        {TextId::STATLIVESLOST, formatThousands(s.livesLost)},
        {TextId::STATKEYSCOLLECTED, formatThousands(s.keysCollected)},
        {TextId::STATSHOTACCURACY, formatPercentage(s.shotsImpacted, s.shotsFired)},
        {TextId::STATPOWERUPSCOLLECTED, formatPercentage(s.powerupsCollected, s.powerupsSpawned)},
        {TextId::STATFOODCOLLECTED, formatPercentage(s.foodCollected, s.foodSpawned)},
        {TextId::STATCOINSCOLLECTED, formatPercentage(s.coinsCollected, s.coinsSpawned)},
        {TextId::STATKILLRATIO, formatPercentage(s.enemiesKilled, s.enemiesSpawned)},
    };
    // The rows go downwards from here: the first is at 150 and the twelfth at 150 - 11 * 30 =
    // -180.
    float y = STATS_TOP;
    for (const auto& [caption, value] : rows) {
        addRow({0, y, 0}, text(caption), value);
        y -= STATS_PITCH;
    }
}

// Caption and value meet at the given point with a gap of 5 units on each side. The sign swaps
// their sides in a mirrored layout, together with the text alignment.
void ContextCareerStatistics::addRow(const Vec3& at, const std::u16string& caption, const std::u16string& value)
{
    const float sign = MenuLayoutDirection::signF;
    addChild(new MenuLabel(at - Vec3(STATS_GAP * sign, 0, 0), GLOBAL->fontMedium, CAPTION_COLOUR,
                           MenuLayoutDirection::textEndMid, caption));
    auto* shown = new MenuLabel(at + Vec3(STATS_GAP * sign, 0, 0), GLOBAL->fontMedium, WHITE,
                                MenuLayoutDirection::textStartMid, value);
    shown->bShadow = true;
    addChild(shown);
}

// Positions 0 and last + 1 are never the resting centre, because the panel centred at 1 or at last
// already has them in view beside it. The caller therefore passes the number of panels less two:
// 20 panels give last = 18.
PanelStrip::PanelStrip(int last, bool bFromEnd, float& flingVelocity)
    : scroll(CURVE_QUADRATIC_OUT, 4), current(bFromEnd ? last : 1), last(last), flingVelocity(flingVelocity)
{
    // The view starts one pitch beyond the outermost panel. With last = 18 it slides from 5000 to
    // 4500 when coming from the end, and from -250 to 250 otherwise.
    const int end = bFromEnd ? last + 2 : -1;
    scroll.setValue(PITCH * float(end));
    scroll.setTarget(PITCH * float(current), 0);
}

// Turns drag and fling into one shift of the view. The fling keeps its speed between ticks and
// also acts without a contact, until a press sets it to zero or another release replaces it.
void PanelStrip::followPointer(double dt)
{
    PointerContact* contact = OXA->input->getContact(0);
    float drag = 0;
    if (contact) {
        if (contact->pressed)
            flingVelocity = 0;
        // Contacts that have an owner are left out, so a drag held by something else does not
        // scroll the strip too. The sign is reversed because the view moves against the pointer: a
        // delta of -30 moves the view 30 to the right.
        if (contact->down && contact->dragged && !contact->owner)
            drag = -contact->delta.x;
        if (contact->released && contact->dragged && !contact->owner)
            flingVelocity = contact->velocity.x;
    }
    const float d = drag - flingVelocity * float(dt);
    // Leaves the scroll value alone when nothing is dragged or flung, so a slide started by step
    // or by the constructor can run on.
    if (d == 0)
        return;
    const float v = std::clamp(std::trunc(d + scroll.value), PITCH, PITCH * float(last));
    scroll.setValue(v);
    // Rounds to the nearest panel so that the next arrow step starts from what is in view: 370
    // gives 495 / 250, so 1, and 380 gives 505 / 250, so 2.
    current = std::clamp(int((v + PITCH / 2) / PITCH), 1, last);
}

// The pointer is handled before the scroll value advances, so the camera shows this tick's
// movement. Position and target get the same x and y, which keeps the camera looking straight at
// the strip.
void PanelStrip::tick(double dt, Context& view)
{
    followPointer(dt);
    scroll.tick(0, dt);
    view.camera->position.x = scroll.value;
    view.camera->target.x = scroll.value;
    view.camera->position.y = 0;
    view.camera->target.y = 0;
}

// Steps past an end are clamped: from 18 with last = 18, a step of 1 targets 18 again.
void PanelStrip::step(int by)
{
    current = std::clamp(current + by, 1, last);
    scroll.setTarget(PITCH * float(current), 0);
}

// Static, so the speed outlives the screen, and PanelStrip can bind its reference to it. The medal
// details screen has a separate one.
float ContextCareerUnlockables::flingVelocity = 0;

ContextCareerUnlockables::ContextCareerUnlockables()
    : strip(new ContextMenu), panels(Career::UNLOCKABLES - 2, isRightToLeft(), flingVelocity)
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    strip->navigationOwner = this;
    addChild(strip);
    MenuScreenParts::addTitle(*this, TextId::CAREERUNLOCKABLES);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    previousButton = addArrowButton(*this, -128, PREVIOUS_GLYPH);
    nextButton = addArrowButton(*this, 128, NEXT_GLYPH);
    const float lastX = PanelStrip::PITCH * float(Career::UNLOCKABLES - 1);
    for (int k = 0; k < Career::UNLOCKABLES; ++k) {
        const Offer& offer = OFFERS[size_t(k)];
        const float x = PanelStrip::PITCH * float(k);
        // In a right-to-left layout the strip is mirrored: offer 0 stands at 19 * 250 = 4750 and
        // offer 19 at 0. PanelStrip then starts from the end, so the cheapest offers still come
        // into view first.
        auto* panel = new UnlockablePanel({isRightToLeft() ? lastX - x : x, STRIP_PANEL_Y, 0}, offer.unlockable,
                                          offer.cost, Career::unlockableName(offer.unlockable),
                                          Career::unlockableDescription(offer.unlockable));
        strip->addItem(panel);
    }
    auto* keyIcon = new Renderable;
    // The cast is unchecked, so this name must stand for a Skin.
    keyIcon->pSkin = static_cast<Skin*>(OXA->resourceManager->find(true, u"keyIcon:0"));
    keyIcon->position = {KEY_ICON_X, float(itemSpacing - layoutTop), 0};
    keyIcon->updateVisuals();
    addChild(keyIcon);
}

void ContextCareerUnlockables::tickContents(double t, double step)
{
    // This has to be a copy taken before the base tick; a reference would show the same values on
    // both sides and keepOneEngine could not tell what was newly switched on.
    const std::array<int32_t, Career::UNLOCKABLES> before = profile().switchedOn;
    panels.tick(dt, *strip);
    ContextMenu::tickContents(t, step);
    // A step below changes current only after these lines, so the arrows follow on the next tick.
    // Until then the clamp in step keeps the position in range.
    previousButton->bDisabled = panels.current <= 1;
    nextButton->bDisabled = panels.current >= panels.last;
    if (previousButton->wasActivated())
        panels.step(-1);
    if (nextButton->wasActivated())
        panels.step(1);
    keepOneEngine(profile().switchedOn, before);
}

// Acts only when an engine went from off to on. With 17 on before and 18 just switched on, all
// three are cleared and 18 is set again, leaving 18 alone. Switching an engine off changes nothing
// else, so none may be on.
void ContextCareerUnlockables::keepOneEngine(std::array<int32_t, Career::UNLOCKABLES>& on,
                                             const std::array<int32_t, Career::UNLOCKABLES>& before)
{
    for (const int engine : ENGINE_COLOURS) {
        if (on[size_t(engine)] != 0 && before[size_t(engine)] == 0) {
            for (const int other : ENGINE_COLOURS)
                on[size_t(other)] = 0;
            on[size_t(engine)] = 1;
            return;
        }
    }
}

void ContextCareerUnlockables::drawContents()
{
    ContextMenu::drawContents();
    const ProfileData& current = profile();
    GLOBAL->fontLarge->drawText(0, float(itemSpacing - layoutTop), 0, WHITE, LEFT_EDGE_RAISED,
                                formatThousands(current.keysCollected));
    // Counts purchases, whether or not they are switched on. The UNLOCKED text must take two
    // integers, the number bought and then the total.
    const int bought = int(std::count(current.unlocked.begin(), current.unlocked.end(), true));
    GLOBAL->fontMedium->drawText(0, float(-layoutTop), 0, CAPTION_COLOUR, CENTRED_RAISED,
                                 formatString(text(TextId::UNLOCKED), bought, Career::UNLOCKABLES));
}

float ContextMedalDetails::flingVelocity = 0;

// The strip is a plain Context, as MedalPanel is no menu item and is added as an ordinary child.
// Fifteen panels give last = 13.
ContextMedalDetails::ContextMedalDetails()
    : strip(new Context), panels(Career::MEDALS - 2, isRightToLeft(), flingVelocity)
{
    bOwned = true;
    preObject = GLOBAL->starfieldBackground;
    addChild(strip);
    MenuScreenParts::addTitle(*this, TextId::CAREERMEDALS);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    previousButton = addArrowButton(*this, -30, PREVIOUS_GLYPH);
    nextButton = addArrowButton(*this, 30, NEXT_GLYPH);
    for (int k = 0; k < Career::MEDALS; ++k) {
        // Here the medals are reversed and not the positions: in a right-to-left layout, k = 0
        // shows medal 14 and k = 14 shows medal 0.
        const int medal = isRightToLeft() ? Career::MEDALS - 1 - k : k;
        strip->addChild(new MedalPanel({PanelStrip::PITCH * float(k), 0, 0}, medal, profile().medals[size_t(medal)],
                                       Career::medalName(medal), Career::medalDescription(medal)));
    }
}

// The arrows are polled and their states set before the base tick, so a step that reaches an end
// disables its arrow in the same tick.
void ContextMedalDetails::tickContents(double t, double step)
{
    panels.tick(dt, *strip);
    if (previousButton->wasActivated())
        panels.step(-1);
    if (nextButton->wasActivated())
        panels.step(1);
    previousButton->bDisabled = panels.current <= 1;
    nextButton->bDisabled = panels.current >= panels.last;
    ContextMenu::tickContents(t, step);
}
