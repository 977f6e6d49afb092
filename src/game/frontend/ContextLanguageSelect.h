#pragma once

#include "game/menu/ContextMenu.h"

#include <string>
#include <string_view>

// One flag per available language, without a word of text: it comes before
// any font is loaded. Only a flag ends it.
class ContextLanguageSelect : public ContextMenu {
public:
    ContextLanguageSelect();

    // The first available language whose ISO code is the system's, else
    // English.
    static int autodetectLanguage();
    // The frame of the language's flag in "languageFlags"; fatal for a code
    // without a flag.
    static int isoCode2skinIndex(std::u16string_view isoCode);
    // Where the index-th of count flags stands: a grid filled row by row
    // from the top left, the last row not centred.
    static Vec3 flagPosition(int index, int count);
};
