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

void showSheetFrame(Renderable& object, const Texture* sheet, float phase)
{
    if (!sheet || sheet->skins.empty())
        return;
    const int frames = int(sheet->skins.size());
    const auto frame = size_t(std::min(frames - 1, int(float(frames) * phase)));
    if (object.pSkin == sheet->skins[frame])
        return;
    object.pSkin = sheet->skins[frame];
    object.updateVisuals();
}
