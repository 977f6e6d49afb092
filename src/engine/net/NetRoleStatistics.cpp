/*
 * Lays out and draws the debug overlay of a role's network state. layoutStatistics turns the
 * engine counters, the connection's records, the nodes and the call counts into positioned text
 * lines, or returns none while the debug bit is clear. drawStatistics draws those lines and then,
 * if there is a connection, a row of graphs under the last one.
 */
#include "engine/base/FormatString.h"
#include "engine/media/FontQuad.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"

namespace {

constexpr uint32_t TEXT_COLOR = 0xFFFFFFFF;
constexpr float GRAPH_WIDTH = 98;
// Two units more than a graph's width, which keeps neighbours apart: from x = 0 they span 0 to 98,
// 100 to 198 and 200 to 298.
constexpr float GRAPH_SPACING = 100;
constexpr float GRAPH_HEIGHT = 60;
// Between the last text line and the graphs' tops.
constexpr float GRAPH_GAP = 30;

// The member pointer picks the record field to plot, so one loop serves every graph.
struct Graph {
    int32_t NetStatsRecord::*counter;
    const char16_t* label;
};
constexpr Graph GRAPHS[] = {
    {&NetStatsRecord::bytesIn, u"bytes in"},
    {&NetStatsRecord::bytesOut, u"bytes out"},
    {&NetStatsRecord::resends, u"resends"},
};

}  // namespace

// The graphs go below the text, whose length changes with the nodes and the
// calls.
void NetRole::drawStatistics(float x, float y, float z, FontQuad& font)
{
    const std::vector<OverlayLine> lines = layoutStatistics(x, y);
    // Empty means that the debug bit is clear: an enabled overlay holds at least its title line.
    if (lines.empty())
        return;
    for (const OverlayLine& line : lines)
        font.drawText(line.x, line.y, z, TEXT_COLOR, 0, line.text);
    if (!connection)
        return;
    // This is the last line's own y, not the next free one: with it at 300 the graphs reach from
    // 270 down to 210.
    const float top = lines.back().y - GRAPH_GAP;
    float left = x;
    for (const Graph& graph : GRAPHS) {
        const float rectangle[4] = {left, top, left + GRAPH_WIDTH, top - GRAPH_HEIGHT};
        connection->drawGraph(font, graph.counter, rectangle, graph.label);
        left += GRAPH_SPACING;
    }
}

// The text of the debug overlay, top down.
std::vector<NetRole::OverlayLine> NetRole::layoutStatistics(float x, float y) const
{
    std::vector<OverlayLine> lines;
    if (!(OXA_NET->debugLevel & DEBUG_NET_STATISTICS))
        return lines;
    const float left = x + 150;
    float top = y;
    // The line takes its position before the step is applied, so a step sets the distance to the
    // line after it.
    const auto line = [&](std::u16string text, float step = 20) {
        lines.push_back({left, top, std::move(text)});
        top -= step;
    };

    // Indexed by Counter, so the order must follow that enum; each row takes the tick value first,
    // then the render value.
    static const char16_t* const COUNTER_LINES[COUNTER_COUNT] = {
        u"renderablesVisible: %4d %4d", u"renderablesTotal: %4d %4d", u"verticesTotal: %4d %4d",
        u"vbufferWrites: %4d %4d",      u"updateVisuals: %4d %4d",    u"matrixInversions: %4d %4d",
        u"collisionChecks: %4d %4d",
    };
    line(u"OXA (tick/render)");
    for (int i = 0; i < COUNTER_COUNT; ++i)
        line(formatString(COUNTER_LINES[i], tickCounters[size_t(i)], renderCounters[size_t(i)]));
    line(formatString(u"hostUID: %08x", uint32_t(hostUID)));

    // Stands in for both records when there is no connection, so the traffic rows show zeros and
    // the layout keeps its shape.
    const NetStatsRecord empty;
    const NetStatsRecord& total = connection ? connection->statsTotal : empty;
    const NetStatsRecord& current = connection ? connection->getCurrentStats() : empty;
    line(u"STATS (in/out)");
    line(formatString(u"packets: %8d %8d", total.packetsIn, total.packetsOut));
    line(formatString(u"bytes:   %8d %8d", total.bytesIn, total.bytesOut));
    line(formatString(u"packetsLost: %d", total.packetsLost));
    line(formatString(u"resendRequests: %d", total.resendRequests));
    line(formatString(u"resends: %d", total.resends));
    line(formatString(u"outOfOrder: %d", total.outOfOrder));
    line(formatString(u"STATE: %d", state));
    line(formatString(bIsServer ? u"--- SERVER objectMap (%d) ---" : u"--- CLIENT objectMap (%d) ---",
                      getObjectCount()));
    line(u"--- PACKET CONTENTS ---");
    line(formatString(u"SPAWNOBJ: %d ", current.commandCounts[SPAWNOBJ]));
    line(formatString(u"SPAWNNAMED: %d ", current.commandCounts[SPAWNNAMED]));
    line(formatString(u"COPYOBJ: %d ", current.commandCounts[COPYOBJ]));
    line(formatString(u"RPC: %d ", current.commandCounts[COMMAND_RPC]));
    line(formatString(u"FRAME: %d ", current.commandCounts[FRAME]));
    line(formatString(u"  -- inQsimulated %d", connection ? connection->countHeldBack() : 0));
    line(formatString(u"--- %d NODES ---", nodes.countChildren()));
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        const auto* node = static_cast<const Node*>(link);
        line(formatString(u"nodeUID: %08x (%s) ping: %.3lf", uint32_t(node->nodeUID), node->address.toString(),
                          node->ping));
        line(formatString(u"  -- sequenceIn %d", node->sequenceIn));
        line(formatString(u"  -- outQunacked %d", int(node->outQunacked.size())));
        line(formatString(u"  -- inQarrived %d", int(node->inQarrived.size())));
        line(formatString(u"  -- inQcontiguous %d", int(node->inQcontiguous.size())));
    }
    line(formatString(u"  -- inQready %d", int(inQready.size())));
    line(u"OUTGOING RPCs");
    const RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    // The index is the class's wire index, by which the registry finds its name. Classes without
    // calls get no line, and the step of 10 packs the others at half the usual spacing.
    for (size_t index = 0; index < rpcCountsLast.size(); ++index) {
        if (rpcCountsLast[index] > 0)
            line(formatString(u"%d x %s", rpcCountsLast[index], registry->findByIndex(int(index))->getName()), 10);
    }
    return lines;
}
