#pragma once

#include "engine/base/TextId.h"

#include <array>
#include <cstddef>
#include <span>

class CutsceneScene;

// Who speaks a line, and on which side of the speaker the bubble stands;
// the narrator's lines are subtitles.
enum class Speaker { FIRST_RIGHT, FIRST_LEFT, SECOND_RIGHT, SECOND_LEFT, NARRATOR };

// A line of a scene's conversation, said at a mark of the scene clock for a
// number of seconds.
struct SpokenLine {
    double mark;
    Speaker speaker;
    TextId text;
    double seconds;
};

// Says each line whose mark lies after the clock's last frame (before) and
// no later than now, in table order, as timeline actions run; a line from an
// empty actor slot is not said.
void speakLines(CutsceneScene& scene, std::span<const SpokenLine> lines, double before, double now);

template <std::size_t N>
void speakLines(CutsceneScene& scene, const std::array<SpokenLine, N>& lines, double before, double now)
{
    speakLines(scene, std::span<const SpokenLine>(lines), before, now);
}
