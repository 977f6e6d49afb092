#include "game/core/MessageViewer.h"

#include "engine/base/Logger.h"

OXA_REGISTER_CLASS_NO_FACTORY(MessageViewer, OxaBase);

StandIn MessageViewer::standIn(u"MessageViewer",
                               u"message lists keep and log their lines but draw nothing: no placement, wrapping "
                               u"or fading yet.");

MessageViewer::MessageViewer(int maxLines) : maxLines(maxLines) {}

void MessageViewer::addMessage(const std::u16string& text)
{
    oxaLog(u"MessageViewer::addMessage", u"> %s", text);
    lines.push_back(text);
    while (int(lines.size()) > maxLines)
        lines.pop_front();
}
