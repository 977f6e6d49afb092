#pragma once

#include "engine/object/Packet.h"
#include "harness/HeadlessGame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GameConfiguration;
class GameController;
class RPC;
class OxaBase;
class PlayerInfo;
class ProfileData;

// User files that hold values play never leaves there, each written with
// the game's own writers behind the right digest, so that only the checks
// of the readers stand between them and the game. The tests load them
// through the game's loaders; fuzzing takes them as seeds.
namespace HostileFiles {

// What the reader is to do with the file.
enum class Answer {
    // The whole file is refused, with a log line.
    REFUSED,
    // The value is brought into range, with a log line.
    MENDED,
    // A value within range that play can carry to the edge of its type.
    KEPT,
};

// A wave savegame of the host's game and its one player.
struct Savegame {
    const char* name;
    void (*spoil)(GameController& controller, PlayerInfo& player);
    Answer answer;
    // When given, an object of its making is written wherever the game
    // writes a satellite.
    OxaBase* (*stranger)() = nullptr;
};
std::span<const Savegame> savegames();

// The current profile of Kestrov.pro.
struct Profile {
    const char* name;
    void (*spoil)(ProfileData& profile);
    Answer answer;
};
std::span<const Profile> profiles();

// The settings record of Kestrov.hst.
struct Settings {
    const char* name;
    void (*spoil)(GameConfiguration& settings);
    Answer answer;
};
std::span<const Settings> settings();

// Docks a fresh satellite on the ship's first dock, as a catch does.
void dockASatellite(GameController& controller, PlayerInfo& player);

// Spoils the host's game of a joined solo game and saves it as the current
// profile's wave savegame, as the controller saves after a wave. The game
// is not fit to play on afterwards.
void saveSpoiledGame(HeadlessGame& game, const Savegame& hostile);

// A recording of the first client's traffic into which a hostile peer
// slipped objects that no copy or construction ever fills, and calls to
// them. Objects are named and called in the order of the calls here; the
// recording is played back once it is written.
class HollowRecording {
public:
    HollowRecording(HeadlessGame& game, const std::string& fileName);
    ~HollowRecording();
    HollowRecording(const HollowRecording&) = delete;
    HollowRecording& operator=(const HollowRecording&) = delete;

    template <typename T>
    T* name(int32_t id)
    {
        auto object = std::make_unique<T>();
        T* named = object.get();
        nameObject(std::move(object), id);
        return named;
    }
    void call(RPC& call);
    // Plays the written recording back and returns the frames it played.
    int playBack(int frames);

private:
    void nameObject(std::unique_ptr<OxaBase> object, int32_t id);
    void finish();

    HeadlessGame& game;
    std::string file;
    std::optional<RoleScope> scope;
    Packet message;
    std::vector<std::unique_ptr<OxaBase>> hollows;
};

}  // namespace HostileFiles
