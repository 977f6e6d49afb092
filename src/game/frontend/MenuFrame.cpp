/*
 * Makes quads for the menus by copying a named skin's texture, region and texture coordinates into
 * a new quad, so that resizing a frame leaves the shared skin untouched.
 */
#include "game/frontend/MenuFrame.h"

#include "engine/app/Oxa.h"
#include "engine/media/Quad.h"
#include "engine/object/ResourceManager.h"

Quad* makeMenuFrame(const std::u16string& skinName, float width, float height)
{
    const auto* source = static_cast<const Quad*>(OXA->resourceManager->find(true, skinName));
    auto* frame = new Quad;
    frame->pTexture = source->pTexture;
    frame->region = source->region;
    frame->u0 = source->u0;
    frame->v0 = source->v0;
    frame->u1 = source->u1;
    frame->v1 = source->v1;
    // Each side falls back separately: width 0 with height 40 keeps the skin's width and takes 40
    // as the height.
    frame->setSize(width <= 0 ? source->width : width, height <= 0 ? source->height : height);
    return frame;
}

void resizeMenuFrame(Quad& frame, float width, float height)
{
    frame.setSize(width <= 0 ? frame.width : width, height <= 0 ? frame.height : height);
}
