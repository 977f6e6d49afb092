/*
 * Passes the pressed button to the asker's int, if any, then finishes.
 */
#include "engine/app/ContextMessageBox.h"

ContextMessageBox::ContextMessageBox()
{
    bOwned = true;
}

void ContextMessageBox::choose(int button)
{
    if (result)
        *result = button;
    bFinished = true;
}
