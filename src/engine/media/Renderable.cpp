/*
 * Keeps an object's placement as a cached world matrix and bounding circle, and draws, culls,
 * hit-tests and collides from that cache. updateVisuals fills it by running calcXform and then
 * calcBounds; the setters call it themselves, while code that writes the public placement fields
 * directly has to call it afterwards. render takes the cached values, works out visibility against
 * the current camera, sets the colour states and lets the skin draw. The debug level is shared
 * engine state, so render changes it for one object and then puts it back.
 */
#include "engine/media/Renderable.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Camera.h"
#include "engine/media/Context.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/PointerEventDispatcher.h"
#include "engine/media/Skin.h"
#include "engine/media/VertexBatch.h"
#include "engine/media/VertexBuffer.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"

#include <cmath>

OXA_REGISTER_CLASS(Renderable, OxaBase);

namespace {

constexpr int DEBUG_OUTLINE = 0x08;
constexpr int DEBUG_COLLISION_CIRCLE = 0x10;
constexpr int DEBUG_BOUNDS = 0x20;
constexpr int DEBUG_HIGHLIGHT = 0x40;
constexpr int DEBUG_HIGHLIGHT_UPDATED = 0x80;
// Drawn as a line list, 64 points pair up into 32 separate dashes, so the count must stay even.
constexpr int CIRCLE_VERTICES = 64;
// The debug circles are spaced by this, not by 2 pi.
constexpr float CIRCLE_TURN = 6.28f;

bool isExactly(const Vec3& v, float x, float y, float z)
{
    return v.x == x && v.y == y && v.z == z;
}

void addVector(PropertyContainer& container, const std::u16string& name, Vec3& v)
{
    PropertyContainer* group = container.add(new PropertyContainer(name, 0));
    group->add(new PropertyFloat(u"x", 0, &v.x));
    group->add(new PropertyFloat(u"y", 0, &v.y));
    group->add(new PropertyFloat(u"z", 0, &v.z));
}

// Joins the RGB of the first argument with half the alpha of the second: 0xFF0000 with an alpha of
// 0xFF gives 0x7FFF0000, as 255 / 2 is 127.
uint32_t withHalfAlpha(uint32_t rgb, uint32_t alphaOf)
{
    return ((alphaOf >> 24) / 2) << 24 | (rgb & 0xFFFFFF);
}

}  // namespace

Renderable::~Renderable()
{
    if (bOwnsSkin && pSkin)
        pSkin->destroy();
    pSkin = nullptr;
}

void Renderable::addPropertiesTo(PropertyContainer& container)
{
    OxaBase::addPropertiesTo(container);
    container.add(new PropertyFloat(u"collisionSensitivity", 0, &collisionSensitivity));
    addVector(container, u"position", position);
    addVector(container, u"rotation", rotation);
    addVector(container, u"scale", scale);
    container.add(new PropertyUColor(u"color", 0, &color));
    if (!bOwnsSkin)
        container.add(new PropertyPointer(u"pSkin", Property::RESOURCE, pSkin, &Skin::classRecord));
}

void Renderable::netSerialize(Packet& packet)
{
    OxaBase::netSerialize(packet);
    // The matrices and bounds are not among the properties, so after a read they would still
    // describe the old placement.
    if (!packet.bWriting)
        updateVisuals();
}

void Renderable::applyColorStates()
{
    if (OXA_MEDIA->pOxaGraphics->bSilhouetteMode)
        return;
    DrawState& state = VertexBatch::instance().state;
    // A white RGB or a full alpha would multiply the texture by one, so the texture is taken as it
    // is. The two are decided apart: 0x80FFFFFF selects the texture's colour but modulates its
    // alpha.
    state.colorOp = (color & 0xFFFFFF) == 0xFFFFFF ? StageOp::SelectTexture : StageOp::Modulate;
    state.alphaOp = (color >> 24) == 0xFF ? StageOp::SelectTexture : StageOp::Modulate;
}

void Renderable::calcLocalXform(Matrix& m)
{
    const OxaGraphics& graphics = *OXA_MEDIA->pOxaGraphics;
    Vec3 s = scale;
    // Only the plain mode can skip a scale of one. The aspect mode changes y alone: a scale.y of 1
    // with a virtual aspect of 1.5 and a viewport aspect of 2 becomes 0.75.
    bool bScale = true;
    if (scaleMode == SCALE_PIXEL)
        s = scale.scaleBy(graphics.pixelScale);
    else if (scaleMode == SCALE_ASPECT)
        s.y = scale.y * graphics.virtualAspect / graphics.viewportAspect;
    else
        bScale = !isExactly(s, 1, 1, 1);
    // Vectors are rows, so a matrix multiplied on the right acts after those already in m.
    // Swapping these steps would, for example, stretch a rotated picture along the wrong axes.
    if (bScale)
        m = m * Matrix::scaling(s.x, s.y, s.z);
    if (!isExactly(rotation, 0, 0, 0))
        m = m * Matrix::rotationYawPitchRoll(rotation.y, rotation.x, rotation.z);
    if (!isExactly(postScale, 1, 1, 1))
        m = m * Matrix::scaling(postScale.x, postScale.y, postScale.z);
    // Adding to the translation row equals appending a translation while the last column is 0, 0,
    // 0, 1. Coming after both scales, it leaves the position itself unscaled.
    m.m[3][0] += position.x;
    m.m[3][1] += position.y;
    m.m[3][2] += position.z;
}

void Renderable::calcXform()
{
    xform = preMatrix;
    // The origin goes in before scale and rotation, so the skin grows and turns around it.
    if (pSkin)
        pSkin->applyOrigin(xform);
    calcLocalXform(xform);
    xform = xform * postMatrix;
    // The inverse is refreshed only while the flag is set. Setting the flag later leaves invXform
    // stale until the next updateVisuals, and an object with a scale component of 0 has no
    // inverse.
    if (!bHasInvXform)
        return;
    ++OXA_MEDIA->frameStatistics.inverseTransforms;
    if (!xform.inverse(invXform))
        OXA_FATAL(u"Matrix inversion failed.");
}

void Renderable::calcBounds()
{
    // The centre and radius keep their old values here, which is why the bound and collision tests
    // assert that this flag is off.
    if (bSkipVisibility)
        return;
    if (!pSkin) {
        boundsCenter = xform.transformCoord({0, 0, 0});
        boundsRadius = 0;
        return;
    }
    boundsCenter = xform.transformCoord(pSkin->centerOffset);
    // The radius is measured in world space, so it follows the scale. An unscaled 6 by 8 skin,
    // whose bounds point lies 3 and 4 from its centre, gets a radius of 5.
    boundsRadius = boundsCenter.distance(xform.transformCoord(pSkin->getBoundsPoint()));
}

void Renderable::calcVisibility()
{
    if (bSkipVisibility) {
        bVisible = true;
        return;
    }
    const Context* screen = static_cast<const Context*>(OXA_MEDIA->currentContext);
    if (!screen || !screen->camera) {
        bVisible = true;
        return;
    }
    const Camera::ViewRect view = screen->camera->getUprightViewRect(boundsCenter.z);
    const float cx = boundsCenter.x;
    const float cy = boundsCenter.y;
    const float r = boundsRadius;
    // The circle is tested as its enclosing square, with y up. A square that only touches an edge
    // still counts as visible: with view.right at 320, a centre at 330 and a radius of 10, 320 >
    // 320 is false.
    bVisible = !(view.left > cx + r || cx - r > view.right || cy - r > view.top || view.bottom > cy + r);
}

void Renderable::render()
{
    if (bHidden)
        return;
    calcVisibility();
    ++OXA_MEDIA->frameStatistics.renderablesConsidered;
    if (!bVisible)
        return;
    ++OXA_MEDIA->frameStatistics.renderablesDrawn;
    applyColorStates();

    // Saved before the bits below are added and restored at the end, so one object's highlight
    // does not carry over to the next. The returns above come before any change and need no
    // restore.
    const int savedDebugLevel = OXA_MEDIA->debugLevel;
    if ((savedDebugLevel & DEBUG_HIGHLIGHT_UPDATED) && lastUpdateFrame == OXA_MEDIA->frameNumber)
        OXA_MEDIA->debugLevel |= DEBUG_HIGHLIGHT;
    markPointerTargets();
    VertexBatch::instance().setWorld(xform);
    if (pSkin)
        pSkin->draw(this);
    if (!bSkipVisibility)
        drawDebugShapes(OXA_MEDIA->debugLevel);
    OXA_MEDIA->debugLevel = savedDebugLevel;
}

// Developers see which object the pointer is over and which has the focus.
void Renderable::markPointerTargets()
{
    const PointerEventDispatcher* dispatcher = OXA_MEDIA->pointerDispatcher.get();
    if (OXA_MEDIA->bReleaseMode || !dispatcher)
        return;
    // The bits are added to the shared level, not to a field, so this must run before the skin
    // draws and before drawDebugShapes gets the level.
    if (dispatcher->hover.target == this)
        OXA_MEDIA->debugLevel |= DEBUG_COLLISION_CIRCLE | DEBUG_HIGHLIGHT;
    if (dispatcher->focus.target == this)
        OXA_MEDIA->debugLevel |= DEBUG_OUTLINE;
}

void Renderable::drawDebugShapes(int debugLevel)
{
    if (!(debugLevel & (DEBUG_COLLISION_CIRCLE | DEBUG_BOUNDS)))
        return;
    const auto circlePoint = [this](float radius, int k, uint32_t argb) {
        const float angle = float(k) * CIRCLE_TURN / float(CIRCLE_VERTICES);
        return RenderVertex{boundsCenter.x + radius * std::cos(angle), boundsCenter.y + radius * std::sin(angle),
                            position.z, argb, 0, 0};
    };
    // The centre and radius are already in world coordinates; the object's own matrix would
    // transform them a second time.
    VertexBatch::instance().setWorld(Matrix::identity());
    if (debugLevel & DEBUG_COLLISION_CIRCLE) {
        VertexBuffer circle(CIRCLE_VERTICES);
        const uint32_t red = withHalfAlpha(0xFF0000, color);
        // Counting from 1 pairs points 1-2, 3-4 and so on, while the bounds circle below pairs
        // 0-1, 2-3. With a sensitivity of 1 the dashes of each circle therefore fall in the gaps
        // of the other.
        for (int k = 1; k <= CIRCLE_VERTICES; ++k)
            circle[k - 1] = circlePoint(collisionSensitivity * boundsRadius, k, red);
        circle.draw(nullptr, VertexBuffer::LINE_LIST, 0, -1);
    }
    if (debugLevel & DEBUG_BOUNDS) {
        VertexBuffer shapes(CIRCLE_VERTICES + 8);
        const uint32_t halfColor = withHalfAlpha(color, color);
        for (int k = 0; k < CIRCLE_VERTICES; ++k)
            shapes[k] = circlePoint(boundsRadius, k, halfColor);
        const auto cross = [&shapes](int at, const Vec3& c, float size, uint32_t argb) {
            shapes[at] = {c.x - size, c.y - size, c.z, argb, 0, 0};
            shapes[at + 1] = {c.x + size, c.y + size, c.z, argb, 0, 0};
            shapes[at + 2] = {c.x - size, c.y + size, c.z, argb, 0, 0};
            shapes[at + 3] = {c.x + size, c.y - size, c.z, argb, 0, 0};
        };
        // The crosses fill the 8 extra vertices, 64 to 67 and 68 to 71. The white one marks the
        // position field as stored, the red one the transformed centre.
        cross(CIRCLE_VERTICES, position, 3, 0x80FFFFFF);
        cross(CIRCLE_VERTICES + 4, boundsCenter, 2, 0x80FF0000);
        shapes.draw(nullptr, VertexBuffer::LINE_LIST, 0, -1);
    }
}

bool Renderable::hitTest()
{
    // Without the inverse matrix the pointer cannot be brought into skin coordinates, so such
    // objects are never hit. The others need a Context among their ancestors, whose mouse position
    // is read.
    if (bSkipVisibility || !bHasInvXform)
        return false;
    const Context* screen = static_cast<const Context*>(findAncestorOfKind(Context::classRecord));
    const Vec3& p = screen->mousePosition;
    return hitTestSkin(p.x, p.y, p.z);
}

bool Renderable::hitTestSkin(float x, float y, float z)
{
    if (!pSkin)
        return false;
    const Vec3 local = world2local(x, y, z);
    return pSkin->isPointInside(local.x, local.y, local.z);
}

bool Renderable::isPointInsideBounds(float x, float y, float z, float factor)
{
    OXA_ASSERT(!bSkipVisibility);
    return Vec3(x, y, z).isWithin(boundsCenter, boundsRadius * factor);
}

bool Renderable::isPointInsideCollisionBounds(float x, float y, float z)
{
    OXA_ASSERT(!bSkipVisibility);
    return Vec3(x, y, z).isWithin(boundsCenter, boundsRadius * collisionSensitivity);
}

bool Renderable::collide(Renderable* other)
{
    ++OXA_MEDIA->frameStatistics.collisionTests;
    OXA_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
    // Each radius is shrunk or grown by its own object's sensitivity before they are added: radii
    // of 10 and 20 with sensitivities of 0.5 and 1 collide at a distance below 25.
    return other->boundsCenter.isWithin(boundsCenter, other->boundsRadius * other->collisionSensitivity +
                                                          boundsRadius * collisionSensitivity);
}

Vec3 Renderable::local2world(float x, float y, float z)
{
    Vec3 p(x, y, z);
    // The skin's deformation comes before the world matrix; world2local undoes the two in the
    // opposite order.
    if (pSkin)
        p = pSkin->deformPoint(p.x, p.y, p.z);
    return xform.transformCoord(p);
}

Vec3 Renderable::world2local(float x, float y, float z)
{
    OXA_ASSERT(bHasInvXform);
    const Vec3 p = invXform.transformCoord({x, y, z});
    return pSkin ? pSkin->undeformPoint(p.x, p.y, p.z) : p;
}

void Renderable::updateVisuals()
{
    ++OXA_MEDIA->frameStatistics.visualUpdates;
    // Lets render highlight the objects updated in the current frame.
    lastUpdateFrame = OXA_MEDIA->frameNumber;
    // Must precede calcBounds, which transforms the skin's points by the new xform.
    calcXform();
    calcBounds();
}

void Renderable::setScaleXY(float s)
{
    scale.x = scale.y = s;
    updateVisuals();
}

void Renderable::setPostScale(float x, float y, float z)
{
    postScale = {x, y, z};
    updateVisuals();
}

void Renderable::setPostScaleXY(float s)
{
    postScale.x = postScale.y = s;
    updateVisuals();
}

void Renderable::setPreMatrix(const Matrix* matrix)
{
    preMatrix = *matrix;
    updateVisuals();
}

void Renderable::setPostMatrix(const Matrix* matrix)
{
    postMatrix = *matrix;
    updateVisuals();
}

void Renderable::setPlacement(Skin* skin, const Vec3* newPosition, const Vec3* newRotation, const Vec3* newScale,
                              const Matrix* newPostMatrix)
{
    // Null means no change, so a skin cannot be removed this way. Setting all fields first costs a
    // single recomputation.
    if (skin)
        pSkin = skin;
    if (newPosition)
        position = *newPosition;
    if (newRotation)
        rotation = *newRotation;
    if (newScale)
        scale = *newScale;
    if (newPostMatrix)
        postMatrix = *newPostMatrix;
    updateVisuals();
}
