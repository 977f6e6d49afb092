#pragma once

#include "engine/object/OxaBase.h"
#include "game/app/StandIn.h"

#include <deque>
#include <string>

// A list of text lines shown on the screen, newest last. As a stand-in it
// keeps and logs the lines but draws nothing: no placement, wrapping or
// fading yet.
class MessageViewer : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    explicit MessageViewer(int maxLines);

    // Logs the text as "> text" and appends it, dropping the oldest lines
    // beyond the maximum.
    void addMessage(const std::u16string& text);

    const int maxLines;
    std::deque<std::u16string> lines;
    bool bHidden = false;

    static StandIn standIn;
    StandIn::Note note{standIn};
};
