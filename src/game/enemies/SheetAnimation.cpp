/*
 * Moves a looping phase along and shows the sheet's frame for it, updating the object only when
 * that frame changes.
 */
#include "game/enemies/SheetAnimation.h"

#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <cmath>

float advanceSheetPhase(float phase, float step)
{
    float next = std::fmod(phase + step, 1.0f);
    if (next < 0)
        next += 1.0f;
    return std::clamp(next, 0.0f, 1.0f);
}

namespace {

Skin* frameAt(const Texture& sheet, float phase)
{
    const int frames = int(sheet.skins.size());
    // With 8 frames a phase of 0.5 picks frame 4; the clamp keeps a phase of exactly 1 on the last
    // frame.
    return sheet.skins[size_t(std::clamp(int(float(frames) * phase), 0, frames - 1))];
}

}  // namespace

void showSheetFrame(Renderable& object, const Texture* sheet, float phase)
{
    if (!sheet || sheet->skins.empty())
        return;
    Skin* const frame = frameAt(*sheet, phase);
    if (object.pSkin == frame)
        return;
    object.pSkin = frame;
    object.updateVisuals();
}
