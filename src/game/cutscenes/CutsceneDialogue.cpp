/*
 * Sends the lines that fall due in a frame to the subtitle or to the first or second actor's
 * bubble.
 */
#include "game/cutscenes/CutsceneDialogue.h"

#include "game/cutscenes/CutsceneScene.h"
#include "game/cutscenes/CutsceneStaging.h"

void speakLines(CutsceneScene& scene, std::span<const SpokenLine> lines, double before, double now)
{
    for (const SpokenLine& line : lines) {
        // With before at 8.0 and now at 8.1 a line marked 8.1 is said; with before at 8.1 it is
        // skipped, so it is not repeated.
        if (line.mark <= before || now < line.mark)
            continue;
        if (line.speaker == Speaker::NARRATOR) {
            scene.showSubtitle(cutscene::text(line.text), line.seconds);
            continue;
        }
        const bool bLeft = line.speaker == Speaker::FIRST_LEFT || line.speaker == Speaker::SECOND_LEFT;
        if (line.speaker == Speaker::FIRST_RIGHT || line.speaker == Speaker::FIRST_LEFT)
            scene.sayFirst(bLeft, cutscene::text(line.text), line.seconds);
        else
            scene.saySecond(bLeft, cutscene::text(line.text), line.seconds);
    }
}
