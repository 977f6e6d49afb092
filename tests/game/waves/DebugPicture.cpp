/*
 * Detects use of one texture by overwriting its last-used stamp before each draw and checking
 * afterwards whether the stamp changed.
 */
#include "DebugPicture.h"

#include "engine/app/Oxa.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"

#include <climits>

std::vector<double> debugPictureFrames(WaveRun& run, double seconds, const std::function<void()>& everyFrame)
{
    auto* skin = static_cast<Quad*>(OXA->resourceManager->find(true, u"debugGroup:0"));
    Texture& debug = *skin->pTexture;
    std::vector<double> shown;
    while (run.fightTime() < seconds && run.fighting()) {
        run.game.step();
        // Reset on each pass, since a stamp left from an earlier draw would count this frame too.
        debug.lastUsedFrame = INT_MIN;
        run.game.drawClient(0);
        if (everyFrame)
            everyFrame();
        // Read after the callback, so a use of the texture in there counts as well.
        if (debug.lastUsedFrame != INT_MIN)
            shown.push_back(run.fightTime());
    }
    return shown;
}
