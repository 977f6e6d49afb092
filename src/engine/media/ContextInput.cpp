/*
 * Keeps one installed input source, with a built-in idle instance standing in for null.
 */
#include "engine/media/ContextInput.h"

namespace {

ContextInput idleInput;
ContextInput* installed = &idleInput;

}  // namespace

// The reference is only borrowed: an installed object must outlive its installation.
ContextInput& ContextInput::current()
{
    return *installed;
}

void ContextInput::install(ContextInput* input)
{
    installed = input ? input : &idleInput;
}
