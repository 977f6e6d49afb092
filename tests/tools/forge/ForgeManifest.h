#pragma once

#include "Manifest.h"

// The forge's manifest, read once per test program; a manifest that does not
// read fails the test that asked and leaves an empty one.
const Manifest& gameManifest();
