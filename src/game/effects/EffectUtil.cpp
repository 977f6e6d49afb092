/*
 * Small helpers for effects: the detail check and a way to fade a renderable without touching its
 * colour.
 */
#include "game/effects/EffectUtil.h"

#include "engine/base/EngineCore.h"
#include "engine/media/Renderable.h"
#include "game/records/Global.h"

#include <algorithm>

bool isHighDetail()
{
    return GLOBAL && GLOBAL->configuration.detail >= 1;
}

void setAlpha(Renderable& renderable, float alpha)
{
    // Clamping comes before the conversion, as a negative float has no defined unsigned value.
    renderable.color = (renderable.color & 0x00FFFFFFu) | uint32_t(std::clamp(alpha, 0.0f, 255.0f)) << 24;
}
