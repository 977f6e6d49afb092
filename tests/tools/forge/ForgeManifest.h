#pragma once

#include "Forge.h"
#include "Manifest.h"

// The forge's manifest, read once per test program; a manifest that does not
// read fails the test that asked and leaves an empty one.
const Manifest& gameManifest();

// The named picture as the forge draws it; a name the manifest lacks or a
// picture that does not draw fails the test that asked.
ForgedTexture forged(const char* name);
