/*
 * Covers the camera's view with copies of one star picture and scrolls them. tick() eases speed
 * and direction and gathers the movement in an offset kept within one picture. render() reads the
 * view from the current camera, and drawTiles() lays the grid from the lower left, shifted back by
 * that offset. One renderable draws every tile by moving itself, so its position is borrowed
 * during drawing.
 */
#include "game/effects/Starfield.h"

#include "engine/media/Camera.h"
#include "engine/media/Context.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/EffectUtil.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float EASE_RATE = 0.25f;
constexpr std::array<const char16_t*, Starfield::STYLE_COUNT> STYLE_SKINS{
    u"starfield:0", u"starfieldRed:0", u"starfieldGreen:0", u"starfieldCyan:0"};
constexpr const char16_t* HYPERSPACE_SKIN = u"starfieldHyperspace:0";
// Right Shift held with F9 pressed blacks the view out for one frame.
constexpr int KEY_RIGHT_SHIFT = 54;
constexpr int KEY_F9 = 67;
constexpr uint32_t BLACK = 0xFF000000;

Skin* findSkin(const char16_t* name)
{
    return static_cast<Skin*>(OXA_MEDIA->resourceManager->find(true, name));
}

// Into [0, size).
float wrap(float value, float size)
{
    if (size <= 0)
        return 0;
    // fmod keeps the sign of the value, so a negative remainder is lifted by one size: -30 in 100
    // becomes 70.
    const float r = std::fmod(value, size);
    return r < 0 ? r + size : r;
}

// The first tile's index on an axis: the one at or below the edge.
float firstTile(float edge, float size)
{
    // trunc rounds towards zero, so a negative edge needs one tile less: with tiles of 100, an
    // edge at -250 gives -3 and one at 250 gives 2. An edge exactly on -200 also gives -3, which
    // costs one spare tile.
    const float index = std::trunc(edge / size);
    return edge < 0 ? index - 1 : index;
}

}  // namespace

Starfield::Starfield(bool bHyperspace)
    : speed(CURVE_LINEAR, EASE_RATE), direction(CURVE_LINEAR, EASE_RATE, true), bHyperspace(bHyperspace)
{
    // The tiles are laid to cover the view, rolled or not; the upright
    // culling test would drop those in the corners a rolled view turns in.
    bSkipVisibility = true;
    speed.setValue(0);
    // The heading starts straight up. Tiles are drawn at minus the offset, so the stars move down.
    direction.setValue(std::numbers::pi_v<float> / 2);
    // tick() and drawTiles() read pSkin without a check, so the constructor has to leave a picture
    // in place.
    setStyle(STYLE_NORMAL);
}

void Starfield::setStyle(int32_t newStyle)
{
    // The number is stored even if it is outside the table or the hyperspace picture overrides it.
    style = newStyle;
    Skin* skin = nullptr;
    if (bHyperspace)
        skin = findSkin(HYPERSPACE_SKIN);
    else if (newStyle >= 0 && newStyle < STYLE_COUNT)
        skin = findSkin(STYLE_SKINS[size_t(newStyle)]);
    if (skin)
        setPlacement(skin, nullptr, nullptr, nullptr, nullptr);
}

void Starfield::tick(double, double dt)
{
    speed.tick(0, dt);
    direction.tick(0, dt);
    const float step = float(dt) * speed.value;
    offset = offset + Vec3(step * std::cos(direction.value), step * std::sin(direction.value), 0);
    // The offset must not be negative: the grid is shifted left and down by it, and a negative one
    // would open a gap at those edges.
    offset.x = wrap(offset.x, pSkin->width);
    offset.y = wrap(offset.y, pSkin->height);
}

bool Starfield::isDrawn() const
{
    if (bHidden || OXA_MEDIA->pOxaGraphics->bSilhouetteMode || (color >> 24) == 0)
        return false;
    return !bHyperspace || isHighDetail();
}

void Starfield::render()
{
    if (!isDrawn())
        return;
    // Without a current context or camera there is no view to fill, so nothing is drawn.
    const auto* context = static_cast<const Context*>(OXA_MEDIA->currentContext);
    if (!context || !context->camera)
        return;
    // The tiles reach into the corners that a rolling camera turns in.
    const Camera::ViewRect view = context->camera->getUprightViewRect(0);
    const OxaInput& input = *OXA_MEDIA->input;
    if (input.isKeyDown(KEY_RIGHT_SHIFT) && input.wasKeyPressed(KEY_F9)) {
        const float rect[4] = {view.left, view.top, view.right, view.bottom};
        Context::drawFilledRect(rect, BLACK);
        return;
    }
    drawTiles(view.left, view.top, view.right, view.bottom);
}

void Starfield::drawTiles(float left, float top, float right, float bottom)
{
    const float tw = pSkin->width * scale.x;
    const float th = pSkin->height * scale.y;
    // A step of 0 or less would keep the loops below from ever reaching the far edge.
    if (tw <= 0 || th <= 0)
        return;
    const Vec3 home = position;
    // With a left edge at -250, tiles of 100 and an offset of 30, the first tile starts at -330
    // and reaches to -230, across the edge.
    const float x0 = tw * firstTile(left, tw) - offset.x;
    const float y0 = th * firstTile(bottom, th) - offset.y;
    for (float y = y0; y < top; y += th) {
        for (float x = x0; x < right; x += tw) {
            position = {x, y, 0};
            updateVisuals();
            Renderable::render();
        }
    }
    // Puts back the position that the loop overwrote, so that drawing leaves the object unchanged.
    position = home;
    updateVisuals();
}
