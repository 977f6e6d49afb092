/*
 * Stacks screens as children and, when destroyed, detaches them starting from the last.
 */
#include "engine/core/ContextManager.h"

ContextManager::~ContextManager()
{
    while (lastChild)
        removeChild(lastChild);
}

void ContextManager::push(OxaBase* screen)
{
    addChild(screen);
}
