#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <deque>
#include <string>

class FontQuad;

// A list of log lines drawn on the screen, oldest first: the set-up steps of
// the network screens and the system messages of a game. Each message is
// word-wrapped to the list's width; the oldest lines give way to new ones,
// and the list may fade out a while after the last message. It lives on one
// peer only and is never replicated, so it has no class record of its own.
class MessageViewer : public OxaBase {
public:
    explicit MessageViewer(int maxLines = 9);

    // Logs the text as "> text", wraps it and appends every coloured run of
    // every line as an entry of its own.
    void addMessage(const std::u16string& text);

    void tick(double time, double dt) override;
    void render() override;

    int wrapWidth;
    int maxLines;
    Vec3 position;
    float lineStep;
    uint32_t color = 0xFFFFFFFF;
    int printFlags = 4;
    // Seconds after the last message at which the list has faded out; 0
    // keeps it.
    double fadeTime = 0;
    // The newest line stays at the position and older ones move up.
    bool bGrowUp = false;
    bool bDimOlder = false;
    bool bHidden = false;
    FontQuad* font;
    std::deque<std::u16string> lines;
    double lastMessageTime = 0;
    float alpha = 1;

private:
    void append(const std::u16string& entry);
};
