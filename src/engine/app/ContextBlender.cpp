/*
 * Replaces the base screen's camera with a BlendingCamera, which is what makes the accessor's
 * unchecked downcast valid.
 */
#include "engine/app/ContextBlender.h"

#include "engine/media/BlendingCamera.h"

OXA_REGISTER_CLASS(ContextBlender, Context);

ContextBlender::ContextBlender()
{
    delete camera;
    camera = new BlendingCamera;
}

BlendingCamera* ContextBlender::blendingCamera() const
{
    return static_cast<BlendingCamera*>(camera);
}
