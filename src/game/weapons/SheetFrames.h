#pragma once

#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"

#include <algorithm>

// Shows frame index of the sheet (clamped to its frames); the placement is
// refreshed only when the frame changes. Without the sheet nothing changes.
inline void showSheetFrame(Renderable& object, const Texture* sheet, int index)
{
    if (!sheet || sheet->skins.empty())
        return;
    Skin* frame = sheet->skins[size_t(std::clamp(index, 0, int(sheet->skins.size()) - 1))];
    if (frame != object.pSkin) {
        object.pSkin = frame;
        object.updateVisuals();
    }
}

// Whether the object wears a frame of the sheet (and not a stand-in).
inline bool showsSheetFrame(const Renderable& object, const Texture* sheet)
{
    return sheet && std::find(sheet->skins.begin(), sheet->skins.end(), object.pSkin) != sheet->skins.end();
}

// The number of frames of the sheet, 0 without it.
inline int sheetFrameCount(const Texture* sheet)
{
    return sheet ? int(sheet->skins.size()) : 0;
}
