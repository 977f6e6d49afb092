#pragma once

class NetHost;
class NetManagerLink;
class NetRole;
class Packet;

// What the game's host and client roles share.
namespace GameRoles {

// Seconds between network ticks for a game type: games on one computer
// exchange commands every frame, network games twenty times a second.
double tickPeriod(int gameType);

// Hands a datagram from the master server to the matchmaking screen (or
// drops it when there is none) and every other datagram to the host.
void routeDatagram(NetHost& host, NetManagerLink* netManager, Packet& datagram);

// The role's statistics overlay, at (x, y, z) of the virtual screen, with
// the game's tiny font: its text and the graphs of its traffic.
void drawStatistics(NetRole& role, float x, float y, float z);

// Whether the debug key is held; never in release mode.
bool isDebugKeyDown(int code);

}  // namespace GameRoles
