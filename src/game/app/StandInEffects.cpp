#include "game/app/StandInEffects.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "game/app/StandIn.h"

#include <algorithm>
#include <cmath>

namespace {

// The keypad anchor of a frame's left edge, half way up.
constexpr int LEFT_MIDDLE = 4;

StandIn progressBarStandIn(u"ProgressBar", u"the bar drawn from two frames of a texture");

}  // namespace

ProgressBar::ProgressBar(Texture* texture, int backgroundFrame, int fillFrame)
    : background(new Renderable), fill(new Renderable),
      fillSource(dynamic_cast<const Quad*>(texture->skins.at(size_t(fillFrame))))
{
    progressBarStandIn.noteUse();
    OXA_ASSERT(fillSource != nullptr);
    background->setPlacement(texture->skins.at(size_t(backgroundFrame)), nullptr, nullptr, nullptr, nullptr);
    Quad* cut = new Quad;
    cut->pTexture = fillSource->pTexture;
    fill->bOwnsSkin = true;
    fill->setPlacement(cut, nullptr, nullptr, nullptr, nullptr);
    addChild(background);
    addChild(fill);
    setProgress(0);
}

void ProgressBar::render()
{
    if (bHidden)
        return;
    // The shared background frame keeps its centred origin.
    const Vec3 backgroundCentre = position + Vec3(background->pSkin->width / 2, 0, 0);
    background->setPlacement(nullptr, &backgroundCentre, nullptr, nullptr, nullptr);
    background->render();
    fill->setPlacement(nullptr, &position, nullptr, nullptr, nullptr);
    fill->render();
}

void ProgressBar::setProgress(float fraction)
{
    progress = std::clamp(fraction, 0.0f, 1.0f);
    const Rect& whole = fillSource->region;
    Quad* cut = static_cast<Quad*>(fill->pSkin);
    const int right = whole.left + int(std::lround(float(whole.width()) * progress));
    cut->setRegion(whole.left, whole.top, whole.bottom, right);
    cut->setAlignment(LEFT_MIDDLE);
}
