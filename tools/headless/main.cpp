// kestrov-headless: plays a game without a window or a person, the host and
// every client in this one program, and prints the state hash of every peer
// once per second of game time. Exits with 0 when every peer agreed with the
// host after every network tick, with 3 at the first disagreement, with 4
// when SIGTERM or SIGINT stopped it early (the game is ended cleanly), with 5
// when a player's connection ended (the run stops there unless --play-on).
// With --pilot every player is flown by the harness's pilot; with
// --until-wave the game stops when it reaches that wave (once the clear of the
// wave before is over) or ends, and the last line says where it stopped. With --replay the last client records what it
// receives, and at the end a playback game replays the recording and must
// agree with that client's state at every frame compared. With --shots the
// first client's player's view is drawn through the OpenGL device into a
// hidden window (an X display is needed, Xvfb will do) and saved as PNG
// pictures every --shot-every seconds of game time. With --leave-join the last
// player leaves at the first wave of every star system after the start and a
// new one joins at the second; with --untouchable the ships wear a halo that
// nothing hits through the waves named. With --loss (and --reorder) the
// emulated local host loses (and reorders) a share of the datagrams, the same
// ones for the same seed; with --delay (and --jitter) it carries each one
// over a one-way delay, drawn from the same seed. At the end a line for
// each link tells the datagrams that its sender sent for the first time and
// again, and its round trip, a line for each client with its traffic, and a
// line for the first player's view from t = 2 s on: the frames in which its
// game stood still and how far it trailed the host. With --show every peer,
// the host included, shows the game as on a player's computer, drawing onto
// the null display's recording device (or into the pictures' window).

#include "engine/base/StringUtil.h"
#include "engine/net/NetConnection.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameServer.h"
#include "game/core/PlayerObject.h"
#include "game/core/WaveSchedule.h"
#include "game/weapons/AddonHalo.h"
#include "harness/HeadlessGame.h"
#include "harness/Pilot.h"
#include "harness/StateHash.h"
#include "harness/ViewPace.h"
#include "platform/ProcessControl.h"

#include <cairo.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_DISAGREEMENT = 3;
constexpr int EXIT_STOPPED = 4;
constexpr int EXIT_DROPPED = 5;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int LAST_START_WAVE = 119;
// Past the last wave: the campaign's end.
constexpr int END_OF_CAMPAIGN = LAST_START_WAVE + 1;
constexpr int WAVES_PER_SYSTEM = 10;
// The virtual screen's shape (5:3), so that the view fills the picture.
constexpr int PICTURE_WIDTH = 1280;
constexpr int PICTURE_HEIGHT = 768;

struct Options {
    GameSetup setup;
    int seconds = 10;
    bool bCensus = false;
    bool bPilot = false;
    // A disagreement is reported and the game goes on; the exit code still
    // tells of it.
    bool bPlayOn = false;
    // Stop at this wave index; none when negative.
    int untilWave = -1;
    bool bReplay = false;
    // Where the pictures go; none when empty.
    std::string shots;
    // Frames between two pictures.
    int shotFrames = FRAMES_PER_SECOND;
    bool bLeaveJoin = false;
    // Milliseconds of the emulated link's one-way delay and its jitter.
    long delay = 0;
    long jitter = 0;
    // The waves whose ships nothing hits.
    std::vector<bool> untouchable = std::vector<bool>(END_OF_CAMPAIGN, false);
};

void printUsage()
{
    std::fprintf(stderr,
                 "usage: kestrov-headless [--players N] [--udp | --loss P [--reorder P]] [--seed S] [--wave W]\n"
                 "                        [--delay MS [--jitter MS]] [--wave-class NAME]\n"
                 "                        [--seconds T] [--census] [--pilot] [--until-wave W] [--play-on] [--replay]\n"
                 "                        [--shots DIR [--shot-every S]] [--leave-join] [--untouchable WAVES] [--show]\n"
                 "  --players N  1 to 4: 1 plays solo, more play a host and a client per player\n"
                 "  --udp        real UDP on the loopback instead of the emulated local host\n"
                 "  --loss P     the emulated local host loses P percent of the datagrams, drawn from the seed\n"
                 "  --reorder P  and holds back P percent of the rest behind 1 to 4 later ones\n"
                 "  --delay MS   the emulated local host carries each datagram over MS milliseconds one way\n"
                 "  --jitter MS  give or take up to MS milliseconds (at most the delay), drawn from the seed\n"
                 "  --seed S     the seed of the engine's generator (default 1)\n"
                 "  --wave W     the wave index to start at, 0 to %d\n"
                 "  --wave-class NAME  the wave class played at the start wave instead of the schedule's,\n"
                 "               such as one the campaign never plays (the program must have it)\n"
                 "  --seconds T  game time to play, at %d frames a second (default 10)\n"
                 "  --census     at the end, the host's replicated objects per class\n"
                 "  --pilot      every player is flown by the scripted pilot\n"
                 "  --until-wave W  stop when the game reaches wave W (%d: the campaign's end) or ends\n"
                 "               (--seconds still limits it)\n"
                 "  --play-on    report the first disagreement and play on instead of stopping\n"
                 "  --replay     record the last client (the second with --leave-join) and replay it at the end\n"
                 "               (2 players or more; 3 or more with --leave-join)\n"
                 "  --shots DIR  save what the first player sees as %d x %d PNG pictures in DIR, drawn\n"
                 "               through OpenGL (needs an X display, e.g. xvfb-run), named by wave and game time;\n"
                 "               plays on after a disagreement\n"
                 "  --shot-every S  seconds of game time between pictures, from 1/%d up (default 1)\n"
                 "  --leave-join the last player leaves at every star system's first wave after the start\n"
                 "               and a new player joins at its second (2 players or more)\n"
                 "  --untouchable WAVES  nothing hits the ships in these waves, given as a list such as\n"
                 "               49,89,110-119\n"
                 "  --show       every peer, the host included, shows the game and draws it (without --shots\n"
                 "               onto the null display's recording device, so no display is needed)\n",
                 LAST_START_WAVE, FRAMES_PER_SECOND, END_OF_CAMPAIGN, PICTURE_WIDTH, PICTURE_HEIGHT,
                 FRAMES_PER_SECOND);
}

std::optional<long> parseNumber(const char* text, long min, long max)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < min || value > max)
        return std::nullopt;
    return value;
}

// "49,89,110-119": single waves and ranges, each within the campaign.
bool parseWaves(const char* text, std::vector<bool>& waves)
{
    std::string list = text;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        const size_t dash = item.find('-');
        const std::optional<long> first = parseNumber(item.substr(0, dash).c_str(), 0, LAST_START_WAVE);
        const std::optional<long> last =
            dash == std::string::npos ? first : parseNumber(item.substr(dash + 1).c_str(), 0, LAST_START_WAVE);
        if (!first || !last || *last < *first)
            return false;
        for (long wave = *first; wave <= *last; ++wave)
            waves[size_t(wave)] = true;
        start = comma + 1;
    }
    return true;
}

// Whole frames, at least one.
std::optional<int> parseSeconds(const char* text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(seconds * FRAMES_PER_SECOND >= 1) || seconds > 24 * 60 * 60)
        return std::nullopt;
    return int(std::lround(seconds * FRAMES_PER_SECOND));
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    int players = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto number = [&](long min, long max) -> std::optional<long> {
            return i + 1 < argc ? parseNumber(argv[++i], min, max) : std::nullopt;
        };
        std::optional<long> value = 0;
        std::optional<int> frames;
        if (option == "--players" && (value = number(1, HeadlessGame::MAX_PLAYERS)))
            players = int(*value);
        else if (option == "--seed" && (value = number(0, UINT32_MAX)))
            options.setup.seed = uint32_t(*value);
        else if (option == "--wave" && (value = number(0, LAST_START_WAVE)))
            options.setup.startWave = int(*value);
        else if (option == "--wave-class" && i + 1 < argc && WaveSchedule::hasWaveClass(widen(argv[i + 1])))
            options.setup.startWaveClass = widen(argv[++i]);
        else if (option == "--seconds" && (value = number(1, 24 * 60 * 60)))
            options.seconds = int(*value);
        else if (option == "--udp")
            options.setup.bUdp = true;
        else if (option == "--loss" && (value = number(0, 100)))
            options.setup.loss = double(*value) / 100;
        else if (option == "--reorder" && (value = number(0, 100)))
            options.setup.reorder = double(*value) / 100;
        else if (option == "--delay" && (value = number(0, 500)))
            options.delay = *value;
        else if (option == "--jitter" && (value = number(0, 500)))
            options.jitter = *value;
        else if (option == "--census")
            options.bCensus = true;
        else if (option == "--pilot")
            options.bPilot = true;
        else if (option == "--play-on")
            options.bPlayOn = true;
        else if (option == "--replay")
            options.bReplay = true;
        else if (option == "--until-wave" && (value = number(0, END_OF_CAMPAIGN)))
            options.untilWave = int(*value);
        else if (option == "--shots" && i + 1 < argc && *argv[i + 1])
            options.shots = argv[++i];
        else if (option == "--shot-every" && i + 1 < argc && (frames = parseSeconds(argv[++i])))
            options.shotFrames = *frames;
        else if (option == "--leave-join")
            options.bLeaveJoin = true;
        else if (option == "--show")
            options.setup.bEveryPeerShows = true;
        else if (option == "--untouchable" && i + 1 < argc && parseWaves(argv[++i], options.untouchable))
            continue;
        else
            return std::nullopt;
    }
    if (options.setup.bUdp && (options.setup.loss > 0 || options.setup.reorder > 0 || options.delay > 0))
        return std::nullopt;
    if (options.jitter > options.delay)
        return std::nullopt;
    options.setup.delay = double(options.delay) / 1000;
    options.setup.jitter = double(options.jitter) / 1000;
    if ((options.bReplay || options.bLeaveJoin) && players < 2)
        return std::nullopt;
    if (options.bReplay && options.bLeaveJoin && players < 3)
        return std::nullopt;
    options.setup.kind = players == 1 ? GameSetup::Kind::SOLO : GameSetup::Kind::NETWORK;
    options.setup.players = players;
    if (!options.shots.empty()) {
        // The pictures are taken to the end, whatever the peers do.
        options.bPlayOn = true;
        options.setup.bFirstClientShows = true;
        options.setup.windowWidth = PICTURE_WIDTH;
        options.setup.windowHeight = PICTURE_HEIGHT;
    }
    return options;
}

void printHashes(int second, const std::vector<uint64_t>& hashes)
{
    std::printf("t=%d", second);
    for (const uint64_t hash : hashes)
        std::printf(" %016" PRIx64, hash);
    std::printf("\n");
    std::fflush(stdout);
}

const GameController& hostController(HeadlessGame& game)
{
    return *HeadlessGame::rootOf(game.host())->gameController;
}

// The wave counts as reached once the clear of the wave before it is over:
// after the last wave of a star system, in the system-clear state.
bool reachedEnd(HeadlessGame& game, int untilWave)
{
    const GameController& controller = hostController(game);
    const bool bReached = controller.waveIndex >= untilWave && controller.state != GameController::STATE_WAVE_CLEAR;
    return untilWave >= 0 && (bReached || controller.state >= GameController::STATE_GAME_LOST);
}

void printWhereItStopped(HeadlessGame& game)
{
    const GameController& controller = hostController(game);
    std::printf("reached wave %d state %d score", int(controller.waveIndex), int(controller.state));
    const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(game.host())->listPlayers();
    for (const PlayerInfo* player : players)
        std::printf(" %d", int(player->score));
    std::printf(" lives");
    for (const PlayerInfo* player : players)
        std::printf(" %d", int(player->lives));
    std::printf("\n");
}

// A line as the host starts a new wave, with every player's lives, so that a
// long run's log tells how far it got and where the lives went.
void printWaveStart(HeadlessGame& game, int second, int& shownWave)
{
    const int wave = int(hostController(game).waveIndex);
    if (wave == shownWave)
        return;
    shownWave = wave;
    std::printf("wave %d at t=%d lives", wave, second);
    for (const PlayerInfo* player : HeadlessGame::rootOf(game.host())->listPlayers())
        std::printf(" %d", int(player->lives));
    std::printf("\n");
}

// A line for each player whose connection to the host has ended; true when
// there was one.
bool reportDropped(HeadlessGame& game, int second)
{
    const std::vector<int> dropped = game.droppedClients();
    for (const int index : dropped)
        std::printf("player %d dropped at t=%d\n", index + 1, second);
    return !dropped.empty();
}

// Named by the wave the host plays and the game time since the play began,
// so that a folder's pictures sort in the order they were taken.
std::filesystem::path picturePath(const std::string& folder, int wave, int frames)
{
    char name[64];
    std::snprintf(name, sizeof name, "wave%03d-t%04d.%02d.png", wave, frames / FRAMES_PER_SECOND,
                  frames % FRAMES_PER_SECOND * 100 / FRAMES_PER_SECOND);
    return std::filesystem::path(folder) / name;
}

bool savePicture(const MemoryImageFile& image, const std::filesystem::path& path)
{
    // The back buffer's alpha tells nothing: the picture is opaque.
    std::vector<uint32_t> pixels(image.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = image.pixels[i] | 0xFF000000u;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32,
                                            image.width, image.height, image.width * int(sizeof(uint32_t)));
    const bool bSaved = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return bSaved;
}

// The view always shows stars and the head-up display: a picture of one
// colour means that nothing was drawn.
bool isBlank(const MemoryImageFile& image)
{
    const auto differs = [&](uint32_t pixel) { return (pixel & 0xFFFFFFu) != (image.pixels.front() & 0xFFFFFFu); };
    return image.pixels.empty() || std::none_of(image.pixels.begin(), image.pixels.end(), differs);
}

// A picture of what the first player sees now; false when none could be
// drawn or saved.
bool takePicture(HeadlessGame& game, const Options& options, int frames)
{
    const std::unique_ptr<MemoryImageFile> image = game.picture(0);
    const std::filesystem::path path = picturePath(options.shots, int(hostController(game).waveIndex), frames);
    if (!image || isBlank(*image)) {
        std::fprintf(stderr, "Nothing was drawn for %s.\n", path.c_str());
        return false;
    }
    if (!savePicture(*image, path)) {
        std::fprintf(stderr, "Cannot save %s.\n", path.c_str());
        return false;
    }
    std::printf("picture %s\n", path.c_str());
    return true;
}

// Keeps a halo on every flying ship while the host plays one of the waves
// named: a new one before the last runs out, made on the host as the ship's
// own halo is, so that every peer holds the same.
void shieldShips(HeadlessGame& game, const std::vector<bool>& untouchable)
{
    const int wave = int(hostController(game).waveIndex);
    if (wave < 0 || wave >= END_OF_CAMPAIGN || !untouchable[size_t(wave)] || !game.callsBetweenFramesAgree())
        return;
    RoleScope scope(game.host());
    for (PlayerInfo* player : HeadlessGame::rootOf(game.host())->listPlayers()) {
        PlayerObject* ship = player->getShip();
        if (!ship || ship->state != PlayerObject::STATE_ALIVE || !ship->addons)
            continue;
        bool bLasting = false;
        for (BasicLink* link = ship->addons->firstChild; link && !bLasting; link = link->next) {
            const auto* halo = dynamic_cast<const AddonHalo*>(static_cast<OxaBase*>(link));
            bLasting = halo && !link->bDead && halo->timeLeft > 1.0;
        }
        if (bLasting)
            continue;
        auto* halo = new AddonHalo;
        game.host().registerObject(halo);
        halo->rpc_local_construct(player, AddonHalo::SECONDS);
        halo->rpc_local_netPostReplicate();
        halo->rpc_local_netPostInitialState();
        ship->addons->rpc_local_addChild(halo);
    }
}

// The players who leave and join with --leave-join: the last player leaves
// as the first wave of a star system begins, and a new one, flown by a new
// pilot once it is in, joins as the second begins.
class PlayerTurnover {
public:
    PlayerTurnover(int startWave, bool bPiloted) : lastSystemLeft(startWave / WAVES_PER_SYSTEM), bPiloted(bPiloted)
    {
    }

    void update(HeadlessGame& game, std::vector<Pilot>& pilots)
    {
        const GameController& controller = hostController(game);
        const int wave = int(controller.waveIndex);
        const bool bRunning = controller.state == GameController::STATE_WAVE_RUNNING;
        if (bRunning && wave % WAVES_PER_SYSTEM == 0 && wave / WAVES_PER_SYSTEM > lastSystemLeft &&
            game.clientCount() > 1) {
            lastSystemLeft = wave / WAVES_PER_SYSTEM;
            std::printf("player %d leaves at wave %d\n", game.clientCount(), wave);
            game.endClient(game.clientCount() - 1);
            if (bPiloted)
                pilots.pop_back();
            bJoinDue = true;
        } else if (bRunning && bJoinDue && wave % WAVES_PER_SYSTEM == 1) {
            bJoinDue = false;
            bPilotDue = bPiloted;
            std::printf("a player joins at wave %d\n", wave);
            game.addLatePlayer();
        } else if (bPilotDue && game.everyoneJoined()) {
            bPilotDue = false;
            pilots.emplace_back(game, game.clientCount() - 1);
        }
    }

private:
    int lastSystemLeft;
    bool bPiloted;
    bool bJoinDue = false;
    bool bPilotDue = false;
};

// The recording's file, the program's own while it runs.
std::filesystem::path recordingPath()
{
    return std::filesystem::temp_directory_path() / ("kestrov-headless-" + std::to_string(getpid()) + ".traffic");
}

// The bytes a peer sent and received, with their IPv4 and UDP headers.
int64_t trafficBytes(const NetRole& role)
{
    if (!role.connection)
        return 0;
    const NetConnection& connection = *role.connection;
    int64_t bytes = int64_t(connection.statsTotal.bytesIn) + connection.statsTotal.bytesOut;
    if (const auto* current = static_cast<const NetStatsRecord*>(connection.statsHistory.lastChild))
        bytes += int64_t(current->bytesIn) + current->bytesOut;
    return bytes;
}

// Once the first frames are over: the game begins with a join.
class Measures {
public:
    static constexpr int FROM_FRAME = 2 * FRAMES_PER_SECOND;

    void note(HeadlessGame& game, int played)
    {
        if (played < FROM_FRAME || game.clientCount() == 0)
            return;
        if (played == FROM_FRAME) {
            for (int index = 0; index < game.clientCount(); ++index)
                trafficFrom.push_back(trafficBytes(game.client(index)));
        }
        pace.note(game.host().frameNumber, game.client(0).frameNumber);
    }

    void print(HeadlessGame& game) const
    {
        if (pace.frames == 0)
            return;
        const double seconds = double(pace.frames) / FRAMES_PER_SECOND;
        for (size_t index = 0; index < trafficFrom.size() && int(index) < game.clientCount(); ++index) {
            const double bits = 8.0 * double(trafficBytes(game.client(int(index))) - trafficFrom[index]);
            std::printf("traffic of player %d: %.1f kbit/s\n", int(index) + 1, bits / seconds / 1000);
        }
        const double frameMs = 1000.0 / FRAMES_PER_SECOND;
        std::printf("view of player 1 from t=2: %d frames, %d still (%.2f%%), at most %d in a row; "
                    "behind the host %.1f ms on average, at most %.0f ms\n",
                    pace.frames, pace.stillFrames, 100 * pace.stillShare(), pace.longestStill,
                    pace.meanBehind() * frameMs, pace.mostBehind * frameMs);
    }

private:
    ViewPace pace;
    std::vector<int64_t> trafficFrom;
};

void printLinks(const HeadlessGame& game)
{
    for (const LinkReport& link : game.linkReports())
        std::printf("link %s -> %s: %" PRId64 " first sendings, %" PRId64 " resends, %" PRId64
                    " repeats, %" PRId64 " bytes, ping %ld ms\n",
                    link.from.c_str(), link.to.c_str(), link.firstSendings, link.resends, link.repeats, link.bytesSent,
                    std::lround(link.ping * 1000));
}

// Replays the recording and reports whether it agreed with the client.
int replayRecording(HeadlessGame& game, const std::filesystem::path& path)
{
    int compared = 0;
    const std::string difference = game.replay(path.string(), compared);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!difference.empty()) {
        std::printf("replay disagreement after %d frames: %s\n", compared, difference.c_str());
        return EXIT_DISAGREEMENT;
    }
    std::printf("replay agreed at %d frames\n", compared);
    return EXIT_SUCCESS;
}

int play(const Options& options)
{
    // Before the engine starts its window system, which would otherwise
    // take these signals for a quit event that nothing here reads.
    platform::installCloseSignals();
    HeadlessGame game(options.setup);
    if (!options.shots.empty() && !game.displayError.empty()) {
        std::fprintf(stderr, "No window for the pictures: %s\n", game.displayError.c_str());
        return EXIT_FAILURE;
    }
    std::error_code folderError;
    if (!options.shots.empty() && !std::filesystem::is_directory(options.shots) &&
        !std::filesystem::create_directories(options.shots, folderError)) {
        std::fprintf(stderr, "Cannot make the folder %s.\n", options.shots.c_str());
        return EXIT_FAILURE;
    }
    if (!game.join()) {
        std::fprintf(stderr, "The clients did not join the game.\n");
        return EXIT_FAILURE;
    }
    std::vector<Pilot> pilots;
    for (int player = 0; options.bPilot && player < game.clientCount(); ++player)
        pilots.emplace_back(game, player);
    const std::filesystem::path recording = recordingPath();
    // The last player is the one who leaves when players come and go; the
    // first client keeps the game's own recording of each wave for a crash
    // report, which starts anew with every wave.
    if (options.bReplay)
        game.recordClient(options.bLeaveJoin ? 1 : game.clientCount() - 1, recording.string());
    PlayerTurnover turnover(options.setup.startWave, options.bPilot);
    game.compareAll();
    int result = EXIT_SUCCESS;
    int played = 0;
    bool bStopped = false;
    bool bDropReported = false;
    int shownWave = -1;
    Measures measures;
    for (int second = 1; second <= options.seconds && !bStopped && !reachedEnd(game, options.untilWave); ++second) {
        for (int frame = 0; frame < FRAMES_PER_SECOND && !reachedEnd(game, options.untilWave); ++frame) {
            if ((bStopped = platform::takeCloseSignal()))
                break;
            if (options.bLeaveJoin)
                turnover.update(game, pilots);
            shieldShips(game, options.untouchable);
            printWaveStart(game, second, shownWave);
            for (Pilot& pilot : pilots)
                pilot.fly();
            ++played;
            const bool bPicture = !options.shots.empty() && played % options.shotFrames == 0;
            // Once peers disagree, comparing again tells nothing new.
            if (result == EXIT_DISAGREEMENT) {
                game.step();
                measures.note(game, played);
                if (bPicture && !takePicture(game, options, played))
                    return EXIT_FAILURE;
                continue;
            }
            const std::string difference = game.stepAndCompare();
            measures.note(game, played);
            if (bPicture && !takePicture(game, options, played))
                return EXIT_FAILURE;
            if (difference.empty())
                continue;
            std::printf("disagreement at network tick %d: %s\n", game.hostTicks, difference.c_str());
            result = EXIT_DISAGREEMENT;
            if (!options.bPlayOn)
                break;
        }
        if (result != EXIT_SUCCESS && !options.bPlayOn)
            break;
        if (result == EXIT_SUCCESS && !bStopped)
            printHashes(second, game.comparedHashes);
        // A dropped player stays dropped: said once, it ends the run.
        if (!bDropReported && (bDropReported = reportDropped(game, second))) {
            result = result == EXIT_SUCCESS ? EXIT_DROPPED : result;
            if (!options.bPlayOn)
                break;
        }
    }
    if (bStopped) {
        std::printf("stopped by a signal after %d frames\n", played);
        result = result == EXIT_SUCCESS ? EXIT_STOPPED : result;
    }
    if (options.bCensus) {
        for (const auto& [name, count] : countObjects(game.host()))
            std::printf("census %s %d\n", name.c_str(), count);
    }
    if (options.untilWave >= 0)
        printWhereItStopped(game);
    if (options.bReplay && bStopped) {
        std::error_code ignored;
        std::filesystem::remove(recording, ignored);
    } else if (options.bReplay && replayRecording(game, recording) != EXIT_SUCCESS) {
        result = EXIT_DISAGREEMENT;
    }
    printLinks(game);
    measures.print(game);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return EXIT_USAGE;
    }
    return play(*options);
}
