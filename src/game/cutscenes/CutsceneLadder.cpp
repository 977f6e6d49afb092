/*
 * Lays a textured strip of vertex pairs along a path, which setPath rebuilds in full on each call,
 * on a skin that the constructor makes and the renderable owns.
 */
#include "game/cutscenes/CutsceneLadder.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/effects/BezierPath.h"
#include "game/effects/EffectSkin.h"

#include <algorithm>
#include <cmath>

namespace {


class LadderSkin : public EffectSkin {
public:
    explicit LadderSkin(const Skin* source) : EffectSkin(0) { copySource(source); }

    void setVertexAt(int i, const Vec3& at, float u, float v) { vertexBuffer[i] = {at.x, at.y, at.z, 0xFFFFFFFF, u, v}; }
};

}  // namespace

CutsceneLadder::CutsceneLadder()
{
    strip = new LadderSkin(cutscene::findSkin(u"ladder:0"));
    pSkin = strip;
    bOwnsSkin = true;
}

// Vertex pairs every STEP units and one more pair held at the end, so the
// band stops exactly at the length.
void CutsceneLadder::setPath(const BezierPath& path, float length)
{
    length = std::max(length, 0.0f);
    auto& skin = static_cast<LadderSkin&>(*strip);
    const float frameHeight = skin.sourceHeight();
    const float halfWidth = frameHeight / 2;
    // A length of 30 gives four pairs, at 0, 12, 24 and 30. At 24 there are also four, the last
    // two on the same spot, and at 0 two pairs coincide.
    const int pairs = int(length / STEP + 2);
    skin.vertexBuffer.setVertexCount(2 * pairs);
    for (int i = 0; i < 2 * pairs; ++i) {
        const float d = std::min(STEP * float(i / 2), length);
        float heading = 0;
        const Vec3 p = path.evaluate(d, &heading, false, false);
        // Even vertices lie on one side of the path and odd ones on the other, half the picture's
        // height away.
        const float side = i % 2 == 0 ? heading + HALF_PI : heading - HALF_PI;
        // Grows past 1 after one texture width, which is what repeats the picture.
        const float u = d / float(skin.pTexture->width);
        const float v = i % 2 == 0 ? 0 : frameHeight / float(skin.pTexture->height);
        skin.setVertexAt(i, p + Vec3(std::cos(side), std::sin(side), 0) * halfWidth, u, v);
    }
    skin.vertexBuffer.upload();
}
