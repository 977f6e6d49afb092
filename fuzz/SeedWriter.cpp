// Writes the seed corpus: for each harness a few valid inputs made by the
// game's own writers (pictures, settings, user records, savegames,
// recordings) and traffic of a real network game. Run from the program's
// folder, as the game runs: fuzz_seeds <corpus folder>.
#include "FuzzSupport.h"

#include "engine/base/FileManager.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/PixelImage.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/OxaNetwork.h"
#include "engine/object/SavegamePacket.h"
#include "game/records/GameConfiguration.h"
#include "game/records/Global.h"
#include "game/records/ProfileManager.h"
#include "game/records/SavegameFile.h"
#include "game/records/UserFileUpgrade.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/matchmaking/MasterServerDatagrams.h"
#include "harness/HeadlessGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The root of the corpus, set in main before the writers run, because seed() builds its paths from
// it.
std::filesystem::path corpus;

// Writes one input to a folder named after its harness, replacing a file of that name from an
// earlier run.
void seed(const std::string& harness, const std::string& name, std::span<const uint8_t> bytes)
{
    const std::filesystem::path folder = corpus / harness;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record without its trailing zero bytes: the record harnesses fill the
// rest with zeros, and the corpus stays small.
std::vector<uint8_t> trimmed(std::span<const uint8_t> record)
{
    // For example, 05 00 07 00 00 becomes 05 00 07: zeros inside the record stay, and a record of
    // nothing but zeros becomes empty.
    size_t end = record.size();
    while (end > 0 && record[end - 1] == 0)
        --end;
    return {record.begin(), record.begin() + long(end)};
}

std::vector<uint8_t> prefixed(uint8_t first, const std::vector<uint8_t>& rest)
{
    std::vector<uint8_t> bytes{first};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

void writeImages()
{
    PixelImage image(6, 5);
    // The factors keep each channel within its byte, so none spills into the next: at most 5 * 40
    // = 200, 4 * 50 = 200 and 5 * 4 * 9 = 180.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            image.pixel(x, y) = 0x80000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | uint32_t(x * y * 9);
    // The byte in front goes with the format, 0 for TGA, 1 for BMP and 2 for JPG, and the
    // header-only seeds add 4 to it, giving 4 and 6. Those seeds still carry the whole encoded
    // picture.
    seed("image", "small.tga", prefixed(0, image.encodeTGA()));
    seed("image", "small.bmp", prefixed(1, image.encodeBMP()));
    seed("image", "small.jpg", prefixed(2, image.encodeJPG(90)));
    seed("image", "header-only.tga", prefixed(4, image.encodeTGA()));
    seed("image", "header-only.jpg", prefixed(6, image.encodeJPG(50)));
}

void writeSettingsFiles()
{
    // Looked for beside the executable, not in the working folder; without the file this seed is
    // left out.
    const std::filesystem::path fixed = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Kestrov.cfg.static";
    if (std::filesystem::exists(fixed))
        seed("settings_file", "Kestrov.cfg.static", readFile(fixed.string()));
    FileManager files;
    const std::string path = writeScratchFile("Settings.ini", {});
    // No value is set here: the file starts empty, and the four reads, each with its default, are
    // the only calls before the save.
    MemoryIniFile settings(files, utf8ToWide(path));
    settings.readInt(u"Oxa", u"debugCode", 31862);
    settings.readString(u"WebServices", u"host", u"http://127.0.0.1");
    settings.readDouble(u"Network", u"port", 27960);
    settings.readBool(u"Display", u"fullscreen", true);
    if (!settings.save())
        std::abort();
    seed("settings_file", "user.ini", readFile(path));
}

void writeUserRecords()
{
    HeadlessGame game({.bApplication = true});
    GameConfiguration& configuration = GLOBAL->configuration;
    const auto defaults = configuration.toBytes();
    // Taken before the scores go into the same configuration object, which would no longer hold
    // the plain defaults afterwards.
    seed("settings_record", "defaults", trimmed(defaults));
    configuration.insertHighScore(125000, 17, 1, true, 0x1234, u"Ace");
    configuration.insertHighScore(900, 2, 0, false, 0, u"Rookie \u00e9");
    seed("settings_record", "high-scores", trimmed(configuration.toBytes()));

    ProfileManager& profiles = GLOBAL->profileManager;
    seed("profiles", "empty", trimmed(profiles.toBytes()));
    profiles.createProfile(u"Pilot");
    profiles.createProfile(u"Second \u00e9");
    seed("profiles", "two-profiles", trimmed(profiles.toBytes()));

    FileManager files;
    // The empty file is made for its path: cut at the last slash, it gives the scratch folder,
    // which writePackedFile takes apart from the file name.
    const std::string path = writeScratchFile("Seed.pak", {});
    const std::u16string folder = utf8ToWide(path.substr(0, path.rfind('/')));
    const auto record = configuration.toBytes();
    files.writePackedFile(record.data(), uint32_t(record.size()), folder, u"Seed.pak", u"seed key");
    seed("packed_file", "settings-record", readFile(path));
    const auto profileRecord = profiles.toBytes();
    // This goes to the same file under the same name as the settings record, so that seed had to
    // be read back first.
    files.writePackedFile(profileRecord.data(), uint32_t(profileRecord.size()), folder, u"Seed.pak", u"seed key");
    seed("packed_file", "profiles", readFile(path));
}

// A solo game whose first wave is cleared saves itself as the game does.
void writeSavegame()
{
    HeadlessGame game({.bApplication = true});
    ProfileManager& profiles = GLOBAL->profileManager;
    profiles.createProfile(u"Saver");
    if (!game.join())
        std::abort();
    game.shipsOnlyWatch();
    const ProfileData& profile = profiles.getCurrentProfile();
    // Stops at the first wave savegame, or after 60 * 300 = 18000 steps at the latest, so that a
    // game that never saves cannot hang the program.
    for (int frame = 0; frame < 60 * 300 && !profile.hasSavegame(ProfileData::SAVEGAME_WAVE); ++frame) {
        // Striking again every 30 frames also catches enemies that were not there at the strike
        // before.
        if (frame % 30 == 0)
            game.strikeAllEnemies();
        game.step(1);
    }
    // The seed is the payload that the read hands back, not the file's raw bytes.
    std::vector<uint8_t> payload;
    if (SavegameFile::read(profile.getSavegameFile(ProfileData::SAVEGAME_WAVE), profiles.keys.savegameSalt,
                           payload) != SavegameFile::ReadResult::OK)
        std::abort();
    seed("savegame", "wave-1", payload);
}

// The datagrams on their way to a peer, taken off the emulated local host,
// kept, and sent on unchanged.
std::vector<uint8_t> interceptDatagrams(NetRole& to)
{
    std::vector<uint8_t> input;
    OxaNetwork& network = *OXA_NET->network;
    std::vector<std::pair<NetAddress, std::vector<uint8_t>>> held;
    std::vector<uint8_t> buffer(Packet::DEFAULT_CAPACITY);
    NetAddress from;
    int size = 0;
    // The queue is emptied before anything is put back. Queueing inside this loop would let it
    // receive the same datagrams again without end.
    while (network.receiveEmulatedPacket(to.connection->address, from, buffer.data(), int(buffer.size()), size))
        held.emplace_back(from, std::vector<uint8_t>(buffer.begin(), buffer.begin() + size));
    // Sent on in the order they came and under their own senders, so the receiver sees the traffic
    // as if it had not been touched.
    for (const auto& [sender, datagram] : held) {
        appendDatagram(input, datagram);
        network.queueEmulatedPacket(datagram.data(), int(datagram.size()), sender, to.connection->address);
    }
    return input;
}

void writeNetworkGame()
{
    // main has already called this; a second call finds the same folder and sets the same path
    // again.
    useOwnUserFolder();
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    const std::string recording = writeScratchFile("seed.rec", {});
    int hostSeeds = 0;
    int clientSeeds = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Recording starts with the game already running and covers the remaining 180 frames.
        if (frame == 60)
            game.recordClient(0, recording);
        game.beginFrame();
        // Each peer's datagrams are copied just before the tick that would consume them. The
        // client's are taken after the host's tick, so they include what the host has just sent.
        const std::vector<uint8_t> toHost = interceptDatagrams(game.host());
        game.tickHost();
        const std::vector<uint8_t> toClient = interceptDatagrams(game.client(0));
        game.tickClient(0);
        if (!toHost.empty() && (frame < 10 || frame % 40 == 0) && hostSeeds < 12)
            seed("host_datagram", "frame-" + std::to_string(frame), toHost);
        hostSeeds += toHost.empty() ? 0 : 1;
        if (!toClient.empty() && (frame < 10 || frame % 40 == 0) && clientSeeds < 12)
            seed("client_datagram", "frame-" + std::to_string(frame), toClient);
        clientSeeds += toClient.empty() ? 0 : 1;
    }
    // The recorder is let go before the file is read, so that nothing it may still hold back is
    // missing from the bytes.
    game.client(0).netRecorder.reset();
    const std::vector<uint8_t> bytes = readFile(recording);
    seed("recording", "one-player", bytes);
    // The recorded messages are the client's: the full state first, then the
    // host's command streams.
    size_t at = NetRecorder::HEADER_SIZE;
    // Each message has a 12-byte head with its length, little-endian, in bytes 8 to 11. A length
    // of 2C 01 00 00 is 300, so the next head lies 312 bytes further on.
    for (int message = 0; at + 12 <= bytes.size() && message < 12; ++message) {
        // The top byte is widened before its shift, because as an int a value of 128 or more would
        // turn negative and spoil the length.
        const size_t length = bytes[at + 8] | bytes[at + 9] << 8 | bytes[at + 10] << 16 | size_t(bytes[at + 11]) << 24;
        // A last message that the file does not hold in full ends the walk.
        if (at + 12 + length > bytes.size())
            break;
        // Keeps messages 0 to 3, 6 and 9, at most six seeds. The others are still stepped over,
        // since only their lengths lead to the next head.
        if (message < 4 || message % 3 == 0)
            seed("packet", "to-client-" + std::to_string(message),
                 prefixed(1, std::vector<uint8_t>(bytes.begin() + long(at + 12), bytes.begin() + long(at + 12 + length))));
        at += 12 + length;
    }
}

void writeMasterServerDatagrams()
{
    namespace Datagrams = MasterServerDatagrams;
    // Copies the bytes out, so they do not depend on the packet's lifetime.
    const auto bytesOf = [](Packet& datagram) {
        return std::vector<uint8_t>(datagram.data(), datagram.data() + datagram.getLength());
    };
    Datagrams::Heartbeat heartbeat;
    heartbeat.productId = u"Kestrov";
    heartbeat.version = 4.22f;
    heartbeat.bReplyRequested = true;
    heartbeat.maxPlayers = 4;
    heartbeat.players = 1;
    heartbeat.keyword = u"friends";
    std::vector<uint8_t> twoPlayers;
    // The two heartbeats differ only in this flag, first set and then clear, and travel as two
    // datagrams in one input.
    for (const bool bDoNotMatch : {true, false}) {
        Packet datagram(Packet::FLAG_NETWORK);
        heartbeat.bDoNotMatch = bDoNotMatch;
        Datagrams::writeHeartbeat(datagram, heartbeat);
        appendDatagram(twoPlayers, bytesOf(datagram));
    }
    seed("master_server", "host-and-joiner", twoPlayers);
    Packet leave(Packet::FLAG_NETWORK);
    Datagrams::writeLeave(leave);
    std::vector<uint8_t> leaving;
    // Even a single datagram gets its length in front here, since the master_server seeds share
    // the layout that splitDatagrams reads.
    appendDatagram(leaving, bytesOf(leave));
    seed("master_server", "leave", leaving);
    Packet probe(Packet::FLAG_NETWORK);
    Datagrams::writeProbe(probe);
    std::vector<uint8_t> probing;
    appendDatagram(probing, bytesOf(probe));
    seed("master_server", "probe", probing);

    Packet error(Packet::FLAG_NETWORK);
    Datagrams::writeError(error, u"Server full");
    // The master_client seeds are one datagram's bare bytes, with no length in front.
    seed("master_client", "error", bytesOf(error));
    Packet registered(Packet::FLAG_NETWORK);
    Datagrams::writeRegistered(registered, 60);
    seed("master_client", "registered", bytesOf(registered));
    Packet match(Packet::FLAG_NETWORK);
    Datagrams::writeMatch(match, {.bYouHost = true, .peer = NetAddress(0x7F000001, 27960), .globe = {0, 1, 0}});
    seed("master_client", "match", bytesOf(match));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    corpus = argv[1];
    // Comes before the writers, so that the games they start find the scratch user folder and not
    // the player's own.
    useOwnUserFolder();
    writeImages();
    writeSettingsFiles();
    writeMasterServerDatagrams();
    writeUserRecords();
    writeSavegame();
    writeNetworkGame();
    return 0;
}
