/*
 * Chooses the tick period, sorts datagrams by sender address, draws the statistics overlay and
 * reads debug keys. The functions keep no state between calls: callers pass the role or host to
 * act on, while fonts, input and the release flag come from globals.
 */
#include "game/core/GameRoles.h"

#include "engine/app/Oxa.h"
#include "engine/media/FontGDI.h"
#include "engine/media/OxaInput.h"
#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "game/records/Global.h"
#include "game/core/NetManagerLink.h"

namespace {

constexpr uint32_t STATISTICS_COLOR = 0xFFFFFFFF;

}  // namespace

double GameRoles::tickPeriod(int gameType)
{
    const bool bOneComputer = gameType == NetHost::GAME_LOCAL || gameType == NetHost::GAME_TWO_PLAYERS;
    return bOneComputer ? NetRole::LOCAL_TICK_PERIOD : NetRole::NETWORK_TICK_PERIOD;
}

void GameRoles::routeDatagram(NetHost& host, NetManagerLink* netManager, Packet& datagram)
{
    // Without a manager each datagram goes to the host. That call names NetHost explicitly to
    // bypass the override: GameServer's serviceInPacket calls this function, so a virtual call
    // would recurse without end.
    if (netManager && datagram.address == netManager->getMasterServerAddress())
        netManager->onInGameMasterServerPacket(datagram);
    else
        host.NetHost::serviceInPacket(datagram);
}

// Before the game's fonts are loaded (a game without the loader, as the
// headless ones), the engine's debug font draws the overlay's text alone.
void GameRoles::drawStatistics(NetRole& role, float x, float y, float z)
{
    if (GLOBAL && GLOBAL->fontTiny) {
        role.drawStatistics(x, y, z, *GLOBAL->fontTiny);
        return;
    }
    FontGDI* font = OXA->debugFont;
    if (!font)
        return;
    for (const NetRole::OverlayLine& line : role.layoutStatistics(x, y))
        font->drawText(line.x, line.y, z, STATISTICS_COLOR, 0, line.text);
}

bool GameRoles::isDebugKeyDown(int code)
{
    return !OXA->bReleaseMode && OXA->input && OXA->input->isKeyDown(code);
}
