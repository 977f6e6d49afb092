/*
 * Builds menu frames by wrapping a skin found by name in a new FrameSkin, and resizes them in
 * place. Each build allocates a frame, so whoever receives it has to take over its ownership.
 */
#include "game/menu/MenuFrame.h"

#include "engine/app/Oxa.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/FrameSkin.h"

FrameSkin* makeMenuFrame(const std::u16string& skinName, float width, float height, FrameBorders borders)
{
    const auto* source = static_cast<const Skin*>(OXA->resourceManager->find(true, skinName));
    auto* frame = new FrameSkin(source);
    frame->setBorders(borders.left, borders.top, borders.bottom, borders.right);
    frame->setSize(width, height);
    return frame;
}

void resizeMenuFrame(FrameSkin& frame, float width, float height)
{
    frame.setSize(width <= 0 ? frame.width : width, height <= 0 ? frame.height : height);
}
