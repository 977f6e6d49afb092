/*
 * Runs the network setup as a chain of four screens that write their results straight into the
 * global configuration. The first sends a web request and reads a server address and messages from
 * the reply, the second averages the frame rate, the third edits connection type, player limit and
 * country, and the fourth stores a direction picked on a map. Each screen ticks its base class
 * first and then reacts to the next button; replaceWith closes it and pushes its successor. Only
 * the last screen sets the configured flag, so leaving earlier keeps the values already written
 * and leaves that flag as it was.
 */
#include "game/frontend/ContextNetworkWizard.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ByteOrder.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/Md5.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/net/NetConnection.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/records/HttpRequest.h"
#include "game/core/MessageViewer.h"
#include "game/effects/TextLine.h"
#include "game/effects/ProgressBar.h"
#include "game/frontend/ContextOptions.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuCountryList.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuValueItems.h"
#include "game/menu/MenuWidgets.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Its four bytes all lie below 32, so a reply that starts with it could not pass isPrintable as
// plain text.
constexpr uint32_t ENVELOPE_MAGIC = 0x01020304;
// Four bytes of magic, four of length and sixteen of MD5; the payload starts right after them.
constexpr size_t ENVELOPE_HEADER = 24;
constexpr int PUSHPIN_SKIN = 0;
constexpr float MAP_SCALE = 1.0f;
constexpr float MAP_Y = -20;
// Until a location is chosen the stored direction is this one.
constexpr float UNSET_DIRECTION_DOT = 0.9999f;
// Indexed by the connection type: type 0 presets two players, types 2 and 3 both preset four.
constexpr std::array<int, 4> MAX_PLAYERS_BY_CONNECTION = {2, 3, 4, 4};

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

GameConfiguration& settings()
{
    return GLOBAL->configuration;
}

// The item stays among the screen's items and only its flags change, so pointers to it remain
// valid.
void hide(MenuItem& item)
{
    item.bDisabled = true;
    item.bHidden = true;
}

void replaceWith(ContextMenu& current, Context* next)
{
    current.bFinished = true;
    GLOBAL->contextManager->push(next);
}

// "a.b.c.d:port" with all five numbers in range; anything else is refused.
std::optional<NetAddress> parseAddress(const std::u16string& value)
{
    const std::string text = wideToUtf8(value);
    unsigned parts[5] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u:%5u%c", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                    &tail) != 5)
        return std::nullopt;
    uint32_t ip = 0;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 255)
            return std::nullopt;
        ip = ip << 8 | parts[i];
    }
    // Five digits can exceed 16 bits; without this check port 65536 would turn into 0 in the cast.
    if (parts[4] > 65535)
        return std::nullopt;
    return NetAddress(ip, uint16_t(parts[4]));
}

// Empty, or its first (up to) four bytes all printable.
bool isPrintable(const std::vector<uint8_t>& reply)
{
    // An empty reply skips the loop and counts as printable. A line break among the first four
    // bytes is below 32 and makes the reply unprintable.
    for (size_t i = 0; i < std::min<size_t>(reply.size(), 4); ++i)
        if (reply[i] < 32 || reply[i] > 127)
            return false;
    return true;
}

}  // namespace

// Screen 1: the connection test.

bool pushNetworkWizardUnlessConfigured()
{
    if (GLOBAL->configuration.bNetworkConfigured)
        return false;
    GLOBAL->contextManager->push(new ContextNetworkWizard1);
    return true;
}

// Remembers the display mode found on opening, so that pressNext and the destructor can both bring
// it back. The desktop option starts ticked only while the network is not yet configured, and it
// is hidden when the game already runs in a window, where there is nothing to switch.
ContextNetworkWizard1::ContextNetworkWizard1()
    : ContextWizardScreen(TextId::NETWORKWIZARD),
      bRunOnDesktop(!settings().bNetworkConfigured),
      bSavedFullScreen(settings().bFullScreen)
{
    for (TextId id : {TextId::NETTESTINTRO1, TextId::NETTESTINTRO2, TextId::NETTESTINTRO3, TextId::NETTESTINTRO4})
        addText(id);
    runOnDesktopOption = new MenuCheckBox({0, float(-itemSpacing), 0}, &bRunOnDesktop, text(TextId::RUNTESTONDESKTOP),
                                          text(TextId::RUNTESTONDESKTOPHINT));
    addItem(runOnDesktopOption);
    if (!bSavedFullScreen)
        hide(*runOnDesktopOption);
    helpButton = new MenuButton({0, float(-layoutTop), 0}, text(TextId::HELP), u"");
    addItem(helpButton);
}

// Covers the ways out that bypass pressNext, such as leaving while the test still has the game in
// a window.
ContextNetworkWizard1::~ContextNetworkWizard1()
{
    restoreFullScreen();
}

void ContextNetworkWizard1::restoreFullScreen()
{
    // Once the mode is back, a further call stops here and does not apply the game settings again.
    if (settings().bFullScreen == bSavedFullScreen)
        return;
    settings().bFullScreen = bSavedFullScreen;
    GLOBAL->applyGameSettings(-1, -1);
}

void ContextNetworkWizard1::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    if (helpButton->wasActivated())
        GLOBAL->contextManager->push(new ContextHelp);
    const Outcome outcome = takeOutcome();
    if (outcome == FAILED) {
        showFailure(TextId::NETTESTFAIL1);
    } else if (outcome == SUCCEEDED) {
        addText(TextId::NETTESTSUCCESS);
        // Read between the two texts, so that lines from the server are added after the success
        // text and before the closing one.
        readReply(request->getReply());
        addText(TextId::DONEDOT);
    }
    // Success and failure both end the test. The next button, disabled by startTest, is released
    // either way, so a failed test does not hold up the wizard.
    if (outcome != PENDING) {
        bTestEnded = true;
        nextButton->bDisabled = false;
    }
    if (nextButton->wasActivated())
        pressNext();
}

// Gives the next button its changing meaning. The first press fixes the desktop choice; if that
// switches the game to a window, the method returns and a second press is needed to start the
// test. Otherwise the same press starts it. Once the test has ended, a press leads to the second
// screen.
void ContextNetworkWizard1::pressNext()
{
    if (bTestEnded) {
        // Comes before the next screen opens, so that the speed test measures the frame rate in
        // the player's own display mode.
        restoreFullScreen();
        replaceWith(*this, new ContextNetworkWizard2);
        return;
    }
    if (bFirstPress) {
        bFirstPress = false;
        hide(*runOnDesktopOption);
        // Drops an address from an earlier run; it stays zero unless this test's reply brings a
        // new one.
        settings().masterServer = NetAddress(0, 0);
        // The test runs in a window: a firewall's question must not hide
        // behind the full-screen game.
        if (bRunOnDesktop && settings().bFullScreen) {
            settings().bFullScreen = false;
            GLOBAL->applyGameSettings(-1, -1);
            return;
        }
    }
    startTest();
}

void ContextNetworkWizard1::startTest()
{
    // Stays disabled until tickContents sees an outcome, so that no second request starts while
    // one is running.
    nextButton->bDisabled = true;
    addText(TextId::STARTINGDOTS);
    // A firewall asks for the game's permission now, not in the first game.
    delete new NetConnection(NetAddress(0, FIREWALL_PORT));
    auto test = makeWebServiceRequest(u"nettest.php");
    test->addStandardFields();
    startRequest(std::move(test));
}

std::optional<std::vector<uint8_t>> ContextNetworkWizard1::openEnvelope(std::span<const uint8_t> reply)
{
    // The size test comes first because the header fields are read from fixed offsets.
    if (reply.size() < ENVELOPE_HEADER || readU32(reply.data()) != ENVELOPE_MAGIC)
        return std::nullopt;
    const uint32_t length = readU32(reply.data() + 4);
    // The length must match exactly: a 10-byte payload needs a 34-byte reply, and 33 or 35 bytes
    // are refused. The subtraction cannot wrap, because the reply is already known to hold the
    // header.
    if (reply.size() - ENVELOPE_HEADER != length)
        return std::nullopt;
    const std::span<const uint8_t> payload = reply.subspan(ENVELOPE_HEADER);
    uint8_t digest[16];
    md5Digest(digest, payload.data(), payload.size());
    // The expected digest sits at offsets 8 to 23 and covers the payload alone, not the header.
    if (!md5Equal(digest, reply.data() + 8))
        return std::nullopt;
    return std::vector<uint8_t>(payload.begin(), payload.end());
}

// Sorts a reply into three kinds: an envelope with settings, plain text to show, or something to
// log only. A reply with the magic whose envelope does not hold is logged and never falls through
// to the text branch. Replies under four bytes cannot carry the magic and go straight to the
// printable test.
void ContextNetworkWizard1::readReply(const std::vector<uint8_t>& reply)
{
    const char16_t* const where = u"ContextNetworkWizard1::tickContents";
    if (reply.size() >= 4 && readU32(reply.data()) == ENVELOPE_MAGIC) {
        if (const auto payload = openEnvelope(reply))
            readPayload(*payload);
        else
            oxaLog(where, u"Could not decode reply!");
    } else if (isPrintable(reply)) {
        showReplyLines();
    } else {
        oxaLog(where, u"Received unprintable reply!");
    }
}

// Both keys are optional. A missing or malformed masterServer leaves the address as pressNext
// reset it. A message may span several lines, each of which is added as a message of its own.
void ContextNetworkWizard1::readPayload(const std::vector<uint8_t>& payload)
{
    MemoryBuffer block;
    block.append(payload.data(), uint32_t(payload.size()));
    MemoryIniFile values(block);
    if (values.hasKey(u"", u"masterServer"))
        if (const auto address = parseAddress(values.getString(u"", u"masterServer")))
            settings().masterServer = *address;
    if (values.hasKey(u"", u"message")) {
        for (const std::u16string& line : splitLines(values.getString(u"", u"message")))
            messages->addMessage(drawableText(line));
    }
}

// Screen 2: the speed test.

ContextNetworkWizard2::ContextNetworkWizard2() : ContextWizardScreen(TextId::FPSTESTTITLE)
{
    addText(TextId::FPSTESTINTRO1);
    addText(TextId::FPSTESTINTRO2);
    auto* barTexture = static_cast<Texture*>(OXA->resourceManager->find(true, u"gui-game-progressBar"));
    progressBar = new ProgressBar(barTexture, 0, 1);
    progressBar->position = {0, float(-itemSpacing), 0};
    progressBar->updateVisuals();
    addChild(progressBar);
    nextButton->bDisabled = true;
}

void ContextNetworkWizard2::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    if (!bDone) {
        elapsed += dt;
        // One reading of the engine's rate is added per tick, so the result is a mean over ticks
        // and not over time: readings of 60 and 20 give 40.
        rateSum += OXA->framesPerSecond;
        ++frames;
        // The bar empties as the test runs: after 1.5 of the 3 seconds it stands at 1 - 0.5 = 0.5.
        // The min keeps it from going below zero when the last tick overshoots.
        progressBar->setProgress(float(1.0 - std::min(elapsed / TEST_SECONDS, 1.0)));
        if (elapsed >= TEST_SECONDS)
            showResult();
    }
    if (nextButton->wasActivated())
        replaceWith(*this, new ContextNetworkWizard3);
}

void ContextNetworkWizard2::showResult()
{
    // Stops the measuring in tickContents, so that the result is reported only once.
    bDone = true;
    progressBar->bHidden = true;
    const double average = frames > 0 ? rateSum / frames : 0;
    messages->addMessage(formatString(text(TextId::FPSTESTRESULT), average));
    // The constructor disabled the next button, and this branch is where the class enables it. An
    // average of exactly 20 passes; at 19.9 the button stays disabled.
    if (average >= REQUIRED_RATE) {
        addText(TextId::SUCCESS);
        nextButton->bDisabled = false;
        return;
    }
    addText(TextId::FPSTESTFAIL1);
    messages->addMessage(formatString(text(TextId::FPSTESTFAIL2), REQUIRED_RATE));
    addText(TextId::FAILED);
}

// Screen 3: the connection settings.

ContextNetworkWizard3::ContextNetworkWizard3() : ContextWizardScreen(TextId::NETCONFIGTITLE)
{
    // The items receive pointers into the global configuration, so edits land there at once and
    // nothing is copied back when the screen closes.
    GameConfiguration& config = settings();
    const float row = float(itemSpacing);
    connectionItem = new MenuOptionItem({0, row, 0}, &config.connectionType, 0, 3,
                                        int(TextId::ENUMNETCONNECTIONTYPE0), text(TextId::NETCONFIGCONNECTION),
                                        text(TextId::NETCONFIGCONNECTIONHINT));
    addItem(connectionItem, true);
    maxPlayersItem = new MenuValueItem({0, 0, 0}, &config.maxPlayers, 1, 4, 1, text(TextId::NETCONFIGMAXPLAYERS),
                                       text(TextId::NETCONFIGMAXPLAYERSHINT));
    addItem(maxPlayersItem);
    countryItem = new MenuCountryList({0, -row, 0}, &config.countryIndex, text(TextId::SELECTYOURCOUNTRY),
                                      text(TextId::SELECTYOURCOUNTRYHINT));
    addItem(countryItem);
    // Starts equal to the stored type, so that merely opening the screen does not overwrite the
    // player's own maxPlayers.
    shownConnectionType = config.connectionType;
}

void ContextNetworkWizard3::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    GameConfiguration& config = settings();
    // The results of these calls are not needed, since the items write their values into the
    // configuration themselves.
    connectionItem->wasActivated();
    // The preset is applied only when the type changes; afterwards the player can adjust the limit
    // by hand and it stays.
    if (config.connectionType != shownConnectionType) {
        shownConnectionType = config.connectionType;
        // Guards the table lookup against a stored value out of range: 7 is looked up as 3. The
        // stored type itself is not corrected.
        const size_t type = size_t(std::clamp(config.connectionType, 0, 3));
        config.maxPlayers = MAX_PLAYERS_BY_CONNECTION[type];
    }
    maxPlayersItem->wasActivated();
    countryItem->wasActivated();
    if (nextButton->wasActivated())
        replaceWith(*this, new ContextNetworkWizard4);
}

// Screen 4: the location.

ContextNetworkWizard4::ContextNetworkWizard4() : ContextWizardScreen(std::nullopt)
{
    GameConfiguration& config = settings();
    countryItem = new MenuCountryList({0, float(layoutTop), 0}, &config.countryIndex,
                                      text(TextId::SELECTYOURCOUNTRY), text(TextId::SELECTYOURCOUNTRYHINT));
    addItem(countryItem);
    addText(TextId::WORLDMAPHINT1);
    addText(TextId::WORLDMAPHINT2);
    worldMap = new WorldMapWidget({0, MAP_Y, 0}, MAP_SCALE, PUSHPIN_SKIN);
    addChild(worldMap);
    const auto& direction = config.countryDirection;
    worldMap->setPushpinDirection(Vec3(direction[0], direction[1], direction[2]));
    nextButton->caption = text(TextId::FINISH);
    updateFinish();
}

// Treats the map as a plain longitude and latitude grid: the full width spans -pi to pi and the
// full height -pi/2 to pi/2. A point halfway from the centre to the right edge gets longitude
// pi/2. The point must lie on the map, which tickContents checks before calling.
void ContextNetworkWizard4::chooseMapPoint(float x, float y)
{
    const float halfWidth = worldMap->pSkin->width * worldMap->scale.x / 2;
    const float halfHeight = worldMap->pSkin->height * worldMap->scale.y / 2;
    const float longitude = x / halfWidth * std::numbers::pi_v<float>;
    const float latitude = y / halfHeight * std::numbers::pi_v<float> / 2;
    const Vec3 direction = lonLatToDirection(longitude, latitude);
    settings().countryDirection = {direction.x, direction.y, direction.z};
    worldMap->setPushpinDirection(direction);
}

// A direction of (0, 0, -1) gives 1 here, which is above the limit, so the finish button stays
// disabled. For a unit vector this also holds for points within about 0.8 degrees of that
// direction.
void ContextNetworkWizard4::updateFinish()
{
    const auto& direction = settings().countryDirection;
    nextButton->bDisabled = -direction[2] > UNSET_DIRECTION_DOT;
}

void ContextNetworkWizard4::tickContents(double time, double dt)
{
    ContextWizardScreen::tickContents(time, dt);
    if (countryItem->wasActivated()) {
        const auto& direction = settings().countryDirection;
        worldMap->setPushpinDirection(Vec3(direction[0], direction[1], direction[2]));
    }
    if (OXA->input->anyContactPressed()) {
        // Contacts anywhere on the screen arrive here, so the point is made relative to the map's
        // centre and tested against its half size. With the map at y = -20, a press at y = 30
        // gives a local y of 50.
        const Vec3 local = mousePosition - worldMap->position;
        const float halfWidth = worldMap->pSkin->width * worldMap->scale.x / 2;
        const float halfHeight = worldMap->pSkin->height * worldMap->scale.y / 2;
        if (std::fabs(local.x) <= halfWidth && std::fabs(local.y) <= halfHeight)
            chooseMapPoint(local.x, local.y);
    }
    // Runs after both ways of changing the direction, so that the button is up to date before it
    // is polled.
    updateFinish();
    if (nextButton->wasActivated()) {
        settings().bNetworkConfigured = true;
        bFinished = true;
    }
}
