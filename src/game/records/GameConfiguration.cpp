/*
 * Keeps the settings, the key bindings and the high scores in one record of fixed size, stored as
 * a packed file in the user folder. A new object takes the defaults, then the high scores of an
 * older version if an upgrade is allowed, then the current file if it can be read. Values from
 * that file are checked before use, and a bad one gives way to its default. Saving adds the time
 * played and writes the whole record again. The functions write and read walk the same fields in
 * the same order and have to change together.
 */
#include "game/records/GameConfiguration.h"

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/Logger.h"
#include "engine/base/Md5.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/OxaInput.h"
#include "game/records/RecordIO.h"
#include "game/records/UserFileUpgrade.h"

#include <algorithm>
#include <ctime>

namespace {

// The settings that hold a number from a range, with their defaults.
struct RangedSetting {
    std::u16string_view name;
    int32_t GameConfigurationFields::* field;
    int32_t lowest;
    int32_t highest;
    // Used twice: setDefaults stores it, and it replaces a value from the file that lies outside
    // the range.
    int32_t fallback;
};

// Both bounds belong to the range. A value outside takes the fallback, not the nearer bound: a
// maxFramesPerSecond of 130 becomes 100, not 125.
constexpr RangedSetting RANGED_SETTINGS[] = {
    {u"detail", &GameConfiguration::detail, 0, 1, 1},
    {u"maxFramesPerSecond", &GameConfiguration::maxFramesPerSecond, 25, 125, 100},
    {u"audioQuality", &GameConfiguration::audioQuality, 0, 2, 1},
    {u"soundVolume", &GameConfiguration::soundVolume, 0, 24, 24},
    {u"musicVolume", &GameConfiguration::musicVolume, 0, 24, 15},
    {u"steeringSensitivity", &GameConfiguration::steeringSensitivity, 0, 4, 2},
    {u"touchDragSensitivity", &GameConfiguration::touchDragSensitivity, 0, 4, 1},
    {u"touchControlMethod", &GameConfiguration::touchControlMethod, 0, 1, 1},
    {u"touchFiringMode", &GameConfiguration::touchFiringMode, 0, 3, 0},
    {u"connectionType", &GameConfiguration::connectionType, 0, 3, 2},
    {u"maxPlayers", &GameConfiguration::maxPlayers, 1, 4, 4},
    {u"searchRange", &GameConfiguration::searchRange, 0, 2, 2},
    {u"serverPort", &GameConfiguration::serverPort, 0, 65535, 0},
    {u"deadZone", &GameConfiguration::deadZone, 0, 24, 5},
};

// Player 1, player 2.
constexpr std::array<std::array<int32_t, 2>, GameConfiguration::KEY_ACTIONS> DEFAULT_KEYS = {{
    {203, 30},  // left arrow, A
    {205, 32},  // right arrow, D
    {200, 17},  // up arrow, W
    {208, 31},  // down arrow, S
    {57, 42},   // space, left shift
    {50, 29},   // M, left ctrl
    {28, 56},   // enter, left alt
}};
// Buttons 0, 1, 2 and 7 of the first and of the second controller.
constexpr std::array<std::array<int32_t, 2>, GameConfiguration::PAD_ACTIONS> DEFAULT_PAD_BUTTONS = {{
    {272, 320},
    {273, 321},
    {274, 322},
    {279, 327},
}};
constexpr int32_t DEFAULT_CHAT_KEY = 20;  // T
constexpr int32_t CONTROLLERS = 4;
constexpr int32_t MOUSE_BUTTON_CHOICES = 3;

constexpr std::array<float, 3> DEFAULT_COUNTRY_DIRECTION = {0, 0, -1};
constexpr uint16_t ADDRESS_FAMILY_IPV4 = 2;

constexpr int32_t HIGH_SCORE_TOP = 100000;
constexpr int32_t HIGH_SCORE_STEP = 10000;
constexpr int32_t HIGH_SCORE_TOP_WAVE = 10;

// The gaps that keep the record's fields on their boundaries.
constexpr size_t PAD_AFTER_DISPLAY_FLAGS = 3;
constexpr size_t PAD_AFTER_AUDIO_FLAGS = 2;
constexpr size_t PAD_AFTER_NETWORK_FLAG = 3;
constexpr size_t ADDRESS_ZERO_BYTES = 8;
constexpr size_t PAD_AFTER_MOUSE_BUTTONS = 4;
constexpr size_t TRAILING_ZERO_BYTES = 19;

// A setting read from the file outside its range takes its default.
void keepInRange(int32_t& value, std::u16string_view name, int32_t lowest, int32_t highest, int32_t fallback)
{
    if (value >= lowest && value <= highest)
        return;
    oxaLog(u"GameConfiguration::load", u"The setting %s is out of range (%d); using %d.", std::u16string(name),
           value, fallback);
    value = fallback;
}

// The older versions whose high-score rows are taken over, newest first,
// with the sizes of their records.
constexpr size_t RECORD_BYTESIZE_FROM_4_20 = GameConfiguration::BYTESIZE;
constexpr size_t RECORD_BYTESIZE_BEFORE_4_20 = 3288;
constexpr OlderRecord<GameConfiguration> OLDER_RECORDS[] = {
    {u"4.21", RECORD_BYTESIZE_FROM_4_20, &GameConfiguration::upgradeFrom420_421toCurrent},
    {u"4.20", RECORD_BYTESIZE_FROM_4_20, &GameConfiguration::upgradeFrom420_421toCurrent},
    {u"4.18", RECORD_BYTESIZE_BEFORE_4_20, &GameConfiguration::upgradeFromPre420toCurrent},
    {u"4.17", RECORD_BYTESIZE_BEFORE_4_20, &GameConfiguration::upgradeFromPre420toCurrent},
};
// Where the rows begin in the older records, whichever of the two sizes they have.
constexpr size_t HIGH_SCORES_OFFSET = 88;

}  // namespace

int64_t systemWallClock()
{
    return int64_t(std::time(nullptr));
}

GameConfiguration::GameConfiguration(std::u16string fileKey, WallClock clock)
    : fileKey(std::move(fileKey)), now(std::move(clock)), refusedFile(u"GameConfiguration", getHighScoreFileName())
{
    setDefaults();
    // The upgrade has to come between the defaults and load: a current file that can be read
    // replaces the rows taken over, and without one they remain on top of the defaults.
    if (isUpgradeAllowed())
        attemptUpgrade();
    load();
}

// Reads no file and makes no installation id.
GameConfiguration::GameConfiguration(DefaultsOnly)
    : now(systemWallClock), refusedFile(u"GameConfiguration", getHighScoreFileName())
{
    setDefaults();
}

GameConfiguration GameConfiguration::defaultsOnly()
{
    return GameConfiguration(DefaultsOnly{});
}

void GameConfiguration::setDefaults()
{
    // Resets all of GameConfigurationFields, including the fields not named below. The clock and
    // the file key are members of the derived class and survive, which matters because
    // resetHighScores asks the clock for the date.
    static_cast<GameConfigurationFields&>(*this) = GameConfigurationFields();
    productId.assign(GAME_NAME);
    version.assign(GAME_VERSION);
    countryCode = {'-', '-', 0, 0};
    resetHighScores();
    for (const RangedSetting& setting : RANGED_SETTINGS)
        this->*setting.field = setting.fallback;
    bFullScreen = true;
    bLetterbox = true;
    bBilinearFilter = true;
    bInGameMusic = true;
    bInGameHelp = true;
    bAllowWingman = true;
    masterServer = NetAddress();
    countryDirection = DEFAULT_COUNTRY_DIRECTION;
    keyBindings = DEFAULT_KEYS;
    chatKey = DEFAULT_CHAT_KEY;
    controllerIndex = {0, 1};
    padBindings = DEFAULT_PAD_BUTTONS;
    mouseButtons = {0, 1, 2};
    runStart = now();
    playTime = 0;
    bProfilePrompt = true;
}

void GameConfiguration::load()
{
    std::array<uint8_t, BYTESIZE> bytes{};
    FileManager& files = *OXA_CORE->fileManager;
    // The file is read into a separate buffer, so a refused one leaves the fields as they were. A
    // missing file is no refusal and is passed over without a log line.
    if (files.readPackedFile(bytes.data(), BYTESIZE, userFolderWithoutSlash(), getHighScoreFileName(), fileKey)) {
        fromBytes(bytes);
        keepSettingsInRange();
    } else if (fileExists(getHighScoreFilePath())) {
        oxaLog(u"GameConfiguration::load", u"%s does not hold this version's settings; keeping the defaults.",
               getHighScoreFileName());
        // Makes writeFile have the file moved aside before it writes a new one.
        refusedFile.noteRefused();
    }
    // The run starts now, not at the start stored by an earlier run. A stored start in the future
    // is kept: 1000 against a clock of 900 stays 1000, and save counts no time until the clock has
    // passed it.
    runStart = std::max(runStart, now());
    if (installationId == 0)
        makeInstallationId();
}

bool GameConfiguration::isUpgradeAllowed() const
{
    return isUserFileUpgradeAllowed(u"GameConfiguration", getHighScoreFileName(), u"HST");
}

void GameConfiguration::attemptUpgrade()
{
    upgradeUserFile(*this, u"GameConfiguration", getHighScoreFileName(), OLDER_RECORDS);
}

// Only the high scores come over; the old settings stay unread and the defaults hold.
void GameConfiguration::upgradeFrom420_421toCurrent(std::span<const uint8_t> old)
{
    takeOverHighScores(old);
    oxaLog(u"GameConfiguration::upgradeFrom420_421toCurrent", u"Upgrade successful.");
}

void GameConfiguration::upgradeFromPre420toCurrent(std::span<const uint8_t> old)
{
    takeOverHighScores(old);
    oxaLog(u"GameConfiguration::upgradeFromPre420toCurrent", u"Upgrade successful.");
}

// The rows keep everything but their signatures, which the older versions
// made under other keys; an older file is no more trusted than a current
// one to hold them best first.
void GameConfiguration::takeOverHighScores(std::span<const uint8_t> old)
{
    // The old record has to reach past its last row, as subspan does not check this; the sizes in
    // OLDER_RECORDS must allow for it.
    RecordReader in(old.subspan(HIGH_SCORES_OFFSET, HIGH_SCORE_ROWS * HIGHSCOREENTRY::BYTESIZE));
    for (HIGHSCOREENTRY& row : highScores) {
        row.read(in);
        row.signature.fill(0);
    }
    keepHighScoresInOrder();
}

void GameConfiguration::makeInstallationId()
{
    const uint32_t low = uint32_t(oxaRandom());
    const uint32_t high = uint32_t(oxaRandom());
    // The two draws fill the halves: a high of 0x1234 and a low of 0x5678 give 0x12345678. Should
    // the result be 0, it counts as no id and the next load draws again.
    installationId = high << 16 | low;
}

void GameConfiguration::save()
{
    const int64_t elapsed = now() - runStart;
    // A clock set back during the run gives a negative time, which would turn into a huge unsigned
    // one: -5 would add 4294967291.
    if (elapsed > 0)
        playTime += uint32_t(elapsed);
    writeFile();
}

bool GameConfiguration::writeFile() const
{
    // When the refused file can't be moved aside nothing is written, so its contents are not
    // overwritten.
    if (!refusedFile.moveAside())
        return false;
    const std::array<uint8_t, BYTESIZE> bytes = toBytes();
    return OXA_CORE->fileManager->writePackedFile(bytes.data(), BYTESIZE, userFolderWithoutSlash(),
                                                  getHighScoreFileName(), fileKey);
}

void GameConfiguration::resetHighScores()
{
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        HIGHSCOREENTRY& row = highScores[size_t(i)];
        row = HIGHSCOREENTRY();
        // Row 0 gets 100000 points and wave 10, row 1 gets 90000 and wave 9, so the table starts
        // out best first, as insertHighScore needs.
        row.score = HIGH_SCORE_TOP - HIGH_SCORE_STEP * i;
        row.waveReached = HIGH_SCORE_TOP_WAVE - i;
        row.date = now();
    }
}

// Returns the row the score took, 0 being the best, or -1 when it beats no row. The table has a
// fixed number of rows, so a newcomer pushes the last one out.
int GameConfiguration::insertHighScore(int32_t score, int32_t waveReached, int32_t difficulty, bool sign,
                                       uint32_t keyWord, const std::u16string& name)
{
    // An equal score does not displace a row: the newcomer goes below.
    const auto place = std::find_if(highScores.begin(), highScores.end(),
                                    [score](const HIGHSCOREENTRY& row) { return row.score < score; });
    if (place == highScores.end())
        return -1;
    // Working from the back keeps a row from being overwritten before it has moved. With 100, 80
    // and 60 in a table of three, a new 90 goes to index 1, the 80 moves to index 2 and the 60 is
    // dropped.
    std::move_backward(place, highScores.end() - 1, highScores.end());
    HIGHSCOREENTRY& row = *place;
    row = HIGHSCOREENTRY();
    row.name.assign(name);
    row.score = score;
    row.waveReached = waveReached;
    row.difficulty = difficulty;
    row.date = now();
    if (sign) {
        std::array<uint8_t, HIGHSCOREENTRY::BYTESIZE> bytes{};
        RecordWriter out(bytes);
        // The digest is taken while the signature still has its value from a new row, so a check
        // must put that value back first. The other fields have to be filled in before this point,
        // or the digest will not match them.
        row.write(out);
        md5DigestKeyed(row.signature.data(), keyWord, bytes.data(), bytes.size());
    } else {
        // An unsigned row carries a 1 in the first byte instead of a digest.
        row.signature[0] = 1;
    }
    return int(place - highScores.begin());
}

// Clears a code for both players from keys, controller buttons and chat alike, since these share
// one range of codes; 0 means unbound. With the default bindings, code 30 clears the first key
// action of player 2.
void GameConfiguration::unbindKey(int32_t code)
{
    const auto unbind = [code](int32_t& binding) {
        if (binding == code)
            binding = 0;
    };
    for (auto& action : keyBindings)
        std::for_each(action.begin(), action.end(), unbind);
    for (auto& action : padBindings)
        std::for_each(action.begin(), action.end(), unbind);
    unbind(chatKey);
}

void GameConfiguration::keepSettingsInRange()
{
    for (const RangedSetting& setting : RANGED_SETTINGS)
        keepInRange(this->*setting.field, setting.name, setting.lowest, setting.highest, setting.fallback);
    // Code 0 counts as in range, so an action that unbindKey has cleared stays unbound after a
    // load.
    constexpr int32_t lastCode = OxaInput::INPUT_CODE_COUNT - 1;
    for (int action = 0; action < KEY_ACTIONS; ++action) {
        for (int player = 0; player < PLAYERS; ++player)
            keepInRange(keyBindings[action][player], u"keyBindings", 0, lastCode, DEFAULT_KEYS[action][player]);
    }
    for (int action = 0; action < PAD_ACTIONS; ++action) {
        for (int player = 0; player < PLAYERS; ++player)
            keepInRange(padBindings[action][player], u"padBindings", 0, lastCode,
                        DEFAULT_PAD_BUTTONS[action][player]);
    }
    keepInRange(chatKey, u"chatKey", 0, lastCode, DEFAULT_CHAT_KEY);
    // The fallback is the player's own index, which gives the same 0 and 1 as setDefaults.
    for (int player = 0; player < PLAYERS; ++player)
        keepInRange(controllerIndex[player], u"controllerIndex", 0, CONTROLLERS - 1, player);
    for (int action = 0; action < MOUSE_ACTIONS; ++action)
        keepInRange(mouseButtons[action], u"mouseButtons", 0, MOUSE_BUTTON_CHOICES - 1, action);
    keepInRange(countryIndex, u"countryIndex", 0, COUNTRY_CHOICES - 1, 0);
    keepCountryDirection();
    keepHighScoresInOrder();
}

// The master server refuses every heartbeat with an axis outside -1 to 1,
// so such a direction would keep the player out of Internet games.
void GameConfiguration::keepCountryDirection()
{
    // A NaN fails the comparisons and so is replaced as well. One bad axis replaces all three.
    if (std::ranges::all_of(countryDirection, [](float axis) { return axis >= -1 && axis <= 1; }))
        return;
    const auto [x, y, z] = countryDirection;
    oxaLog(u"GameConfiguration::load", u"The country's direction (%g, %g, %g) is off the globe; using the default.",
           double(x), double(y), double(z));
    countryDirection = DEFAULT_COUNTRY_DIRECTION;
}

// Inserting a score relies on the best row coming first.
void GameConfiguration::keepHighScoresInOrder()
{
    // The strict comparison lets equal scores pass as ordered, and the stable sort leaves them in
    // the order they had.
    const auto better = [](const HIGHSCOREENTRY& a, const HIGHSCOREENTRY& b) { return a.score > b.score; };
    if (std::is_sorted(highScores.begin(), highScores.end(), better))
        return;
    oxaLog(u"GameConfiguration::load", u"The high scores are not best first; putting them in order.");
    std::stable_sort(highScores.begin(), highScores.end(), better);
}

std::array<uint8_t, GameConfiguration::BYTESIZE> GameConfiguration::toBytes() const
{
    std::array<uint8_t, BYTESIZE> bytes{};
    RecordWriter out(bytes);
    write(out);
    // Catches a field or gap changed in write without BYTESIZE following.
    OXA_ASSERT(out.position() == BYTESIZE);
    return bytes;
}

void GameConfiguration::fromBytes(std::span<const uint8_t, BYTESIZE> bytes)
{
    RecordReader in(bytes);
    read(in);
    OXA_ASSERT(in.position() == BYTESIZE);
}

// The order of these calls is the file format. A field added, dropped or moved needs the same
// change in read, and a change of size needs one in BYTESIZE too.
void GameConfiguration::write(RecordWriter& out) const
{
    out.text(productId);
    out.text(version);
    out.bytes(reserved);
    out.u32(installationId);
    out.bytes(countryCode);
    for (const HIGHSCOREENTRY& row : highScores)
        row.write(out);
    out.i32(detail);
    out.i32(maxFramesPerSecond);
    for (bool flag : {bFullScreen, bLetterbox, bBilinearFilter, bVerticalSync, bShowFrameRate})
        out.boolean(flag);
    out.zeros(PAD_AFTER_DISPLAY_FLAGS);
    out.i32(audioQuality);
    out.i32(soundVolume);
    out.i32(musicVolume);
    out.boolean(bInGameMusic);
    out.boolean(bMuteAudio);
    out.zeros(PAD_AFTER_AUDIO_FLAGS);
    for (int32_t value : {steeringSensitivity, touchDragSensitivity, touchControlMethod, touchFiringMode})
        out.i32(value);
    for (bool flag : {bAllowCheats, bInGameHelp, bAllowWingman, bSatelliteAutoFire})
        out.boolean(flag);
    out.text(networkKeyword);
    out.boolean(bNetworkConfigured);
    out.zeros(PAD_AFTER_NETWORK_FLAG);
    writeMasterServer(out);
    for (int32_t value : {connectionType, maxPlayers, searchRange, serverPort, countryIndex})
        out.i32(value);
    for (float coordinate : countryDirection)
        out.f32(coordinate);
    out.i32(deadZone);
    // Goes action by action, player 1 before player 2: the default keys begin 203, 30, 205, 32.
    for (const auto& action : keyBindings) {
        for (int32_t code : action)
            out.i32(code);
    }
    out.i32(chatKey);
    for (int32_t index : controllerIndex)
        out.i32(index);
    for (const auto& action : padBindings) {
        for (int32_t code : action)
            out.i32(code);
    }
    for (int32_t button : mouseButtons)
        out.i32(button);
    out.zeros(PAD_AFTER_MOUSE_BUTTONS);
    out.i64(runStart);
    out.u32(playTime);
    out.boolean(bProfilePrompt);
    out.zeros(TRAILING_ZERO_BYTES);
}

void GameConfiguration::read(RecordReader& in)
{
    in.text(productId);
    in.text(version);
    in.bytes(reserved);
    installationId = in.u32();
    in.bytes(countryCode);
    for (HIGHSCOREENTRY& row : highScores)
        row.read(in);
    // Numbers are taken as they stand; load calls keepSettingsInRange afterwards to replace those
    // out of range.
    detail = in.i32();
    maxFramesPerSecond = in.i32();
    // The addresses are listed in the order in which write lists the values, and the two lists
    // have to match.
    for (bool* flag : {&bFullScreen, &bLetterbox, &bBilinearFilter, &bVerticalSync, &bShowFrameRate})
        *flag = in.boolean();
    in.skip(PAD_AFTER_DISPLAY_FLAGS);
    audioQuality = in.i32();
    soundVolume = in.i32();
    musicVolume = in.i32();
    bInGameMusic = in.boolean();
    bMuteAudio = in.boolean();
    in.skip(PAD_AFTER_AUDIO_FLAGS);
    for (int32_t* value : {&steeringSensitivity, &touchDragSensitivity, &touchControlMethod, &touchFiringMode})
        *value = in.i32();
    for (bool* flag : {&bAllowCheats, &bInGameHelp, &bAllowWingman, &bSatelliteAutoFire})
        *flag = in.boolean();
    in.text(networkKeyword);
    bNetworkConfigured = in.boolean();
    in.skip(PAD_AFTER_NETWORK_FLAG);
    readMasterServer(in);
    for (int32_t* value : {&connectionType, &maxPlayers, &searchRange, &serverPort, &countryIndex})
        *value = in.i32();
    for (float& coordinate : countryDirection)
        coordinate = in.f32();
    deadZone = in.i32();
    for (auto& action : keyBindings) {
        for (int32_t& code : action)
            code = in.i32();
    }
    chatKey = in.i32();
    for (int32_t& index : controllerIndex)
        index = in.i32();
    for (auto& action : padBindings) {
        for (int32_t& code : action)
            code = in.i32();
    }
    for (int32_t& button : mouseButtons)
        button = in.i32();
    in.skip(PAD_AFTER_MOUSE_BUTTONS);
    runStart = in.i64();
    playTime = in.u32();
    bProfilePrompt = in.boolean();
    in.skip(TRAILING_ZERO_BYTES);
}

// The socket address form: family, then port and address in network order,
// then eight zero bytes.
void GameConfiguration::writeMasterServer(RecordWriter& out) const
{
    out.u16(ADDRESS_FAMILY_IPV4);
    const uint16_t port = masterServer.getPort();
    // High byte first: port 5000, which is 0x1388, is written as 0x13, 0x88.
    out.u8(uint8_t(port >> 8));
    out.u8(uint8_t(port));
    const uint32_t ip = masterServer.getIP();
    for (int shift = 24; shift >= 0; shift -= 8)
        out.u8(uint8_t(ip >> shift));
    out.zeros(ADDRESS_ZERO_BYTES);
}

void GameConfiguration::readMasterServer(RecordReader& in)
{
    in.skip(sizeof(ADDRESS_FAMILY_IPV4));
    uint16_t port = in.u8();
    // One byte per statement fixes the order of the reads; two calls of u8 in one expression could
    // run either way round. The bytes 0x13 and 0x88 give 0x1388.
    port = uint16_t(port << 8 | in.u8());
    uint32_t ip = 0;
    for (int i = 0; i < 4; ++i)
        ip = ip << 8 | in.u8();
    in.skip(ADDRESS_ZERO_BYTES);
    masterServer = NetAddress(ip, port);
}

std::u16string readUserFileSetting(const std::u16string& key)
{
    FileManager& files = *OXA_CORE->fileManager;
    const bool bWasOverriding = files.bDiskOverride;
    // The file manager is shared, so the flag is set only while MemoryIniFile is constructed and
    // then goes back to its earlier value, which need not have been false.
    files.bDiskOverride = true;
    MemoryIniFile settings(files, getStaticConfigPath());
    files.bDiskOverride = bWasOverriding;
    return settings.getString(u"UserFiles", key);
}

std::u16string readHighScoreFileKey()
{
    return readUserFileSetting(u"highScoreFileKey");
}

std::u16string getHighScoreFileName()
{
    // The name follows the game id, so games with different ids keep separate files.
    return getGameID() + u".hst";
}

std::u16string getHighScoreFilePath()
{
    // Joined without a separator, so getUserFolder has to end in one; the file manager calls take
    // userFolderWithoutSlash instead.
    return getUserFolder() + getHighScoreFileName();
}
