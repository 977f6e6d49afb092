#pragma once

#include "Forge.h"

#include <string>
#include <vector>

// Lays every texture out on one big picture (over a checkerboard, with its
// name and frame grid) and writes it as a PNG, so the whole set can be judged
// at a glance. Long sets go on several pages: the path given, then the same
// name with "-2", "-3" ... before ".png". Returns the pages written.
std::vector<std::string> writeContactSheet(const std::vector<ForgedTexture>& textures, const std::string& pngPath);
