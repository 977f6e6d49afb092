/*
 * Passes the chosen answer to the asker's int, if any, then finishes.
 */
#include "engine/app/ContextQuestion.h"

ContextQuestion::ContextQuestion()
{
    bOwned = true;
}

void ContextQuestion::choose(int button)
{
    if (result)
        *result = button;
    bFinished = true;
}
