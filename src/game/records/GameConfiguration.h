#pragma once

#include "engine/base/FixedString.h"
#include "engine/object/NetAddress.h"
#include "game/records/HighScoreEntry.h"
#include "game/records/RefusedUserFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

class RecordReader;
class RecordWriter;

// Seconds since 1 January 1970 UTC.
using WallClock = std::function<int64_t()>;
int64_t systemWallClock();

// The fields of the settings record, all zero until set.
struct GameConfigurationFields {
    static constexpr int HIGH_SCORE_ROWS = 10;
    static constexpr int PLAYERS = 2;
    // Rows of the front end's country list, "not specified" first.
    static constexpr int COUNTRY_CHOICES = 241;

    enum KeyAction { MOVE_LEFT, MOVE_RIGHT, MOVE_UP, MOVE_DOWN, PRIMARY_FIRE, SATELLITE_FIRE, MISSILE, KEY_ACTIONS };
    enum PadAction { PAD_PRIMARY_FIRE, PAD_SATELLITE_FIRE, PAD_MISSILE, PAD_MENU, PAD_ACTIONS };
    enum MouseAction { MOUSE_PRIMARY_FIRE, MOUSE_SATELLITE_FIRE, MOUSE_MISSILE, MOUSE_ACTIONS };

    FixedString32 productId;
    FixedString16 version;
    std::array<uint8_t, 32> reserved{};
    uint32_t installationId = 0;
    // Two ASCII letters, then two zero bytes.
    std::array<uint8_t, 4> countryCode{};
    // Best first.
    std::array<HIGHSCOREENTRY, HIGH_SCORE_ROWS> highScores{};
    int32_t detail = 0;
    int32_t maxFramesPerSecond = 0;
    bool bFullScreen = false;
    bool bLetterbox = false;
    bool bBilinearFilter = false;
    bool bVerticalSync = false;
    bool bShowFrameRate = false;
    // 0 11025 Hz, 1 22050 Hz, 2 44100 Hz.
    int32_t audioQuality = 0;
    // 0 to 24.
    int32_t soundVolume = 0;
    int32_t musicVolume = 0;
    bool bInGameMusic = false;
    bool bMuteAudio = false;
    int32_t steeringSensitivity = 0;
    int32_t touchDragSensitivity = 0;
    int32_t touchControlMethod = 0;
    int32_t touchFiringMode = 0;
    bool bAllowCheats = false;
    bool bInGameHelp = false;
    bool bAllowWingman = false;
    bool bSatelliteAutoFire = false;
    FixedString32 networkKeyword;
    bool bNetworkConfigured = false;
    NetAddress masterServer;
    int32_t connectionType = 0;
    int32_t maxPlayers = 0;
    int32_t searchRange = 0;
    // 0 picks a port at random.
    int32_t serverPort = 0;
    int32_t countryIndex = 0;
    // The country's direction on the globe, a unit vector.
    std::array<float, 3> countryDirection{};
    // 0 to 24; the engine's dead zone is value / 24 x 0.5.
    int32_t deadZone = 0;
    // Input codes by action and player; 0 is unbound.
    std::array<std::array<int32_t, PLAYERS>, KEY_ACTIONS> keyBindings{};
    int32_t chatKey = 0;
    std::array<int32_t, PLAYERS> controllerIndex{};
    std::array<std::array<int32_t, PLAYERS>, PAD_ACTIONS> padBindings{};
    // 0 left, 1 right, 2 middle.
    std::array<int32_t, MOUSE_ACTIONS> mouseButtons{};
    int64_t runStart = 0;
    uint32_t playTime = 0;
    bool bProfilePrompt = false;
};

// Every user setting of the game, the high-score table, the installation id
// and the play-time counter: one record of 3336 bytes, stored as the packed
// user file Kestrov.hst. The menus, the game and the network layer read and
// change its fields in place; they reach the disk only when it is saved.
class GameConfiguration : public GameConfigurationFields {
public:
    static constexpr size_t BYTESIZE = 3336;
    // The defaults, then the high scores of an older version when this
    // version has no file yet, then the user's file when it reads. The key
    // text is the one the file is written and verified under.
    explicit GameConfiguration(std::u16string fileKey, WallClock clock = systemWallClock);
    // The defaults alone, never read from or written to a file: the settings
    // of a game that runs without the application (headless games).
    static GameConfiguration defaultsOnly();

    void setDefaults();
    // Takes the user's file when it verifies and holds a whole record;
    // otherwise the record stays as it is, with a log line when a file was
    // there (that file is moved aside at the next write). Makes the
    // installation id when there is none yet.
    void load();
    // Counts the time since the run started into the play time, then writes
    // the file.
    void save();
    // Writes the record as it stands; false (logged) when the file could
    // not be written, or when a refused file could not be moved aside.
    bool writeFile() const;

    void resetHighScores();
    // The row (0 to 9) the score went to, or -1 when it did not qualify.
    int insertHighScore(int32_t score, int32_t waveReached, int32_t difficulty, bool sign, uint32_t keyWord,
                        const std::u16string& name);
    // Every keyboard and pad binding of both players, and the chat key, that
    // holds the input code is cleared, so that no two actions share it once
    // it is given to another; that action stays unbound until it is bound
    // again. The mouse buttons and the choice of controller stay.
    void unbindKey(int32_t code);

    // True while this version has no file of its own; else logged.
    bool isUpgradeAllowed() const;
    // Takes the high-score rows, unsigned, from the newest older version's
    // file that reads. Settings are never taken over.
    void attemptUpgrade();
    void upgradeFrom420_421toCurrent(std::span<const uint8_t> old);
    void upgradeFromPre420toCurrent(std::span<const uint8_t> old);

    std::array<uint8_t, BYTESIZE> toBytes() const;
    void fromBytes(std::span<const uint8_t, BYTESIZE> bytes);

private:
    void write(RecordWriter& out) const;
    void read(RecordReader& in);
    void writeMasterServer(RecordWriter& out) const;
    void readMasterServer(RecordReader& in);
    // Settings outside their ranges take their defaults, with a log line.
    void keepSettingsInRange();
    void keepCountryDirection();
    void keepHighScoresInOrder();
    void takeOverHighScores(std::span<const uint8_t> old);
    void makeInstallationId();

    struct DefaultsOnly {};
    explicit GameConfiguration(DefaultsOnly);

    std::u16string fileKey;
    WallClock now;
    // What the disk holds, not part of the record: a write moves the
    // refused file aside.
    mutable RefusedUserFile refusedFile;
};

// A key of the user files from the fixed settings beside the program.
std::u16string readUserFileSetting(const std::u16string& key);
// The key text of Kestrov.hst.
std::u16string readHighScoreFileKey();
// "Kestrov.hst", and where it is kept in the user folder.
std::u16string getHighScoreFileName();
std::u16string getHighScoreFilePath();
