#pragma once

#include "engine/base/Matrix.h"
#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <cstdint>

class Skin;

// The drawable engine object: a skin placed in the virtual screen's space by
// the chain pre-matrix, skin origin, scale, yaw-pitch-roll, post-scale,
// position, post-matrix. The world transform and the bounding circle are
// recomputed by updateVisuals after every change of placement, not at draw
// time; drawing, culling, hit tests and collisions use the last update.
class Renderable : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // How scale is read.
    enum ScaleMode { SCALE_PLAIN = 0, SCALE_ASPECT = 1, SCALE_PIXEL = 2 };

    Renderable() = default;
    ~Renderable() override;

    // Culls, then draws the skin; the children are not drawn.
    void render() override;
    // The placement and colour, and the skin by its resource name unless the
    // renderable owns it.
    void addPropertiesTo(PropertyContainer& container) override;
    // A placement that is read takes effect at once.
    void netSerialize(Packet& packet) override;
    // The skin under the pointer of the object's screen.
    bool hitTest() override;

    virtual void applyColorStates();
    // Appends scale, rotation, post-scale and position to the matrix.
    virtual void calcLocalXform(Matrix& matrix);
    virtual void calcXform();
    virtual void calcBounds();
    virtual void calcVisibility();
    virtual bool hitTestSkin(float x, float y, float z);
    // The bound tests are strict: a point on the circle is outside.
    virtual bool isPointInsideBounds(float x, float y, float z, float factor);
    virtual bool isPointInsideCollisionBounds(float x, float y, float z);
    virtual bool collide(Renderable* other);
    virtual Vec3 local2world(float x, float y, float z);
    virtual Vec3 world2local(float x, float y, float z);
    virtual void updateVisuals();
    virtual void setScaleXY(float s);
    virtual void setPostScale(float x, float y, float z);
    virtual Vec3* getPostScale() { return &postScale; }
    virtual void setPostScaleXY(float s);
    virtual void setPreMatrix(const Matrix* matrix);
    virtual void setPostMatrix(const Matrix* matrix);

    // Each argument that is not null replaces its field; then updateVisuals.
    void setPlacement(Skin* skin, const Vec3* newPosition, const Vec3* newRotation, const Vec3* newScale,
                      const Matrix* newPostMatrix);

    Matrix xform = Matrix::identity();
    Matrix invXform = Matrix::identity();
    Vec3 boundsCenter;
    uint32_t color = 0xFFFFFFFF;
    float boundsRadius = 0;
    float collisionSensitivity = 1.0f;
    bool bHidden = false;
    bool bOwnsSkin = false;
    bool bHasInvXform = false;
    Matrix preMatrix = Matrix::identity();
    Matrix postMatrix = Matrix::identity();
    Skin* pSkin = nullptr;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    Vec3 postScale{1, 1, 1};
    int scaleMode = SCALE_PLAIN;
    int lastUpdateFrame = -1;

private:
    void markPointerTargets();
    void drawDebugShapes(int debugLevel);
};
