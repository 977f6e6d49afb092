/*
 * Gives widgets no anchors by default and converts points through the enclosing Context, so
 * toVirtual needs one among the ancestors.
 */
#include "game/menu/MenuWidget.h"

#include "engine/media/Context.h"
#include "game/menu/ContextMenu.h"

const Vec3 MenuWidget::NO_ANCHOR{-1, -1, -1};

Vec3 MenuWidget::getAnchor(int)
{
    return NO_ANCHOR;
}

Context& MenuWidget::screen()
{
    return *static_cast<Context*>(findAncestorOfKind(Context::classRecord));
}

Vec3 MenuWidget::toVirtual(const Vec3& world)
{
    return ContextMenu::worldToVirtual(screen(), world);
}
