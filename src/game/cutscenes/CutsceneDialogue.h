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

// Says each line whose mark the frame's step crosses, in table order, as
// timeline actions run; a line from an empty actor slot is not said.
void speakLines(CutsceneScene& scene, std::span<const SpokenLine> lines, double t, double dt);

template <std::size_t N>
void speakLines(CutsceneScene& scene, const std::array<SpokenLine, N>& lines, double t, double dt)
{
    speakLines(scene, std::span<const SpokenLine>(lines), t, dt);
}
