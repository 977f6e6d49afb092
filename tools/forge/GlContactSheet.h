#pragma once

#include "Manifest.h"

#include <string>
#include <vector>

// Draws what the build put beside the program through the game's own
// drawing device (OpenGL, in a hidden window): every texture of the manifest
// and every glyph page of the fonts, read from the archives in the program
// folder, each named in the game's small font. Writes PNG pages like the
// forge's contact sheet and returns them; none, with the reason in `error`,
// when the archives or a display are missing.
std::vector<std::string> drawGlContactSheet(const Manifest& manifest, const std::string& programFolder,
                                            const std::string& pngPath, std::string& error);
