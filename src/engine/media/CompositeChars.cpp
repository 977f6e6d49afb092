/*
 * Supplies the accented letters that are composed from a base glyph and an accent glyph. The list
 * for code page 1250 is written out, while the one for 1252 is a grid that western() flattens.
 * Both are returned as views of static data, so the caller owns nothing and the spans stay valid
 * while the program runs.
 */
#include "engine/media/CompositeChars.h"

#include <array>
#include <vector>

namespace {

// These are the spacing forms of the accents, not the combining marks.
constexpr char16_t OGONEK = 0x02DB;
constexpr char16_t ACUTE = 0x00B4;
constexpr char16_t DOT_ABOVE = 0x02D9;

// Only the ogonek entries keep their own place, since that accent hangs below the letter; acute
// and dot are raised over it.
constexpr CompositeChar CENTRAL_EUROPEAN[] = {
    {0x0104, u'A', OGONEK, true},    {0x0118, u'E', OGONEK, true},    {0x0105, u'a', OGONEK, true},
    {0x0119, u'e', OGONEK, true},    {0x0106, u'C', ACUTE, false},    {0x0143, u'N', ACUTE, false},
    {0x00D3, u'O', ACUTE, false},    {0x015A, u'S', ACUTE, false},    {0x0179, u'Z', ACUTE, false},
    {0x0107, u'c', ACUTE, false},    {0x0144, u'n', ACUTE, false},    {0x00F3, u'o', ACUTE, false},
    {0x015B, u's', ACUTE, false},    {0x017A, u'z', ACUTE, false},    {0x017B, u'Z', DOT_ABOVE, false},
    {0x017C, u'z', DOT_ABOVE, false},
};

// The Western page: one row per base letter, one column per accent; 0 where
// the letter has no such form.
constexpr std::array<char16_t, 7> WESTERN_ACCENTS{0x0060, 0x00B4, 0x02C6, 0x02DC, 0x00A8, 0x00B0, 0x00B8};
// western() recognises the accent that keeps its own place by this value, so it must match the
// entry in WESTERN_ACCENTS.
constexpr char16_t CEDILLA = 0x00B8;

// Column k of targets belongs to WESTERN_ACCENTS[k], so both arrays must keep the same length and
// order. In the row for A, column 1 holds 0x00C1, the A with the acute 0x00B4.
struct WesternRow {
    char16_t base;
    std::array<char16_t, 7> targets;
};

// The accented small i's start from the dotless glyph, so that the accent does not land on a dot.
constexpr WesternRow WESTERN_ROWS[] = {
    {u'A', {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0}},
    {u'C', {0, 0, 0, 0, 0, 0, 0x00C7}},
    {u'E', {0x00C8, 0x00C9, 0x00CA, 0, 0x00CB, 0, 0}},
    {u'I', {0x00CC, 0x00CD, 0x00CE, 0, 0x00CF, 0, 0}},
    {u'N', {0, 0, 0, 0x00D1, 0, 0, 0}},
    {u'O', {0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0, 0}},
    {u'U', {0x00D9, 0x00DA, 0x00DB, 0, 0x00DC, 0, 0}},
    {u'Y', {0, 0x00DD, 0, 0, 0x0178, 0, 0}},
    {u'a', {0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0}},
    {u'c', {0, 0, 0, 0, 0, 0, 0x00E7}},
    {u'e', {0x00E8, 0x00E9, 0x00EA, 0, 0x00EB, 0, 0}},
    {DOTLESS_I_POSITION, {0x00EC, 0x00ED, 0x00EE, 0, 0x00EF, 0, 0}},
    {u'n', {0, 0, 0, 0x00F1, 0, 0, 0}},
    {u'o', {0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0, 0}},
    {u'u', {0x00F9, 0x00FA, 0x00FB, 0, 0x00FC, 0, 0}},
    {u'y', {0, 0x00FD, 0, 0, 0x00FF, 0, 0}},
};

std::vector<CompositeChar> western()
{
    // The row for N yields a single entry, 0x00D1 from N and 0x02DC; the row for C yields 0x00C7
    // with bOwnPlace set.
    std::vector<CompositeChar> composites;
    for (const WesternRow& row : WESTERN_ROWS)
        for (size_t column = 0; column < WESTERN_ACCENTS.size(); ++column)
            if (row.targets[column])
                composites.push_back(
                    {row.targets[column], row.base, WESTERN_ACCENTS[column], WESTERN_ACCENTS[column] == CEDILLA});
    return composites;
}

}  // namespace

std::span<const CompositeChar> compositeChars(int codePage)
{
    // Built once, on the first call for whichever code page, and never changed afterwards, so
    // spans handed out earlier stay valid.
    static const std::vector<CompositeChar> westernComposites = western();
    if (codePage == 1252)
        return westernComposites;
    if (codePage == 1250)
        return CENTRAL_EUROPEAN;
    return {};
}
