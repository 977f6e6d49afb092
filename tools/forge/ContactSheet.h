#pragma once

#include "Forge.h"

#include <cstdint>
#include <string>
#include <vector>

// Lays every texture out on one big picture (over a checkerboard, with its
// name and frame grid) and writes it as a PNG, so the whole set can be judged
// at a glance. Long sets go on several pages: the path given, then the same
// name with "-2", "-3" ... before ".png". Returns the pages written.
std::vector<std::string> writeContactSheet(const std::vector<ForgedTexture>& textures, const std::string& pngPath);

// The layout both contact sheets share: pictures in rows, rows on pages.
inline constexpr int CONTACT_SHEET_WIDTH = 1600;
inline constexpr int CONTACT_SHEET_PAGE_HEIGHT = 1100;

struct SheetPlace {
    size_t picture;  // index into the sizes laid out
    double x, y;     // top left of the name label; the picture follows below
    double scale;    // larger pictures are shown halved
};

struct SheetLayout {
    std::vector<std::vector<SheetPlace>> pages;
    std::vector<int> heights;  // of each page
};

inline constexpr int CONTACT_SHEET_LABEL = 14;

// Colours (0xRRGGBB): the background, the checkerboard's two squares under
// the pictures, the names.
inline constexpr uint32_t CONTACT_SHEET_BACKGROUND = 0x202230;
inline constexpr uint32_t CONTACT_SHEET_CHECKER_LIGHT = 0x3A3D4C;
inline constexpr uint32_t CONTACT_SHEET_CHECKER_DARK = 0x2C2E3B;
inline constexpr uint32_t CONTACT_SHEET_LABEL_COLOUR = 0xC8CCD8;
inline constexpr int CONTACT_SHEET_CHECKER = 8;

struct SheetSize {
    int width;
    int height;
};

SheetLayout layoutContactSheet(const std::vector<SheetSize>& sizes);
// The file of a page: the path given for the first, "-2", "-3" ... before
// ".png" for the others.
std::string contactSheetPagePath(const std::string& pngPath, size_t page);
