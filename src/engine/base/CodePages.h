#pragma once

#include <array>
#include <string_view>

// A Windows single-byte code page: the character of every byte, as Windows
// maps it. Bytes 0x00 to 0x7F stand for themselves; the bytes the page leaves
// undefined map to the C1 control or private-use character Windows gives them.
struct CodePage {
    int number;
    std::array<char16_t, 256> characters;

    // Whether a byte of the page stands for the character. Characters of
    // undefined bytes and the zero are not part of the page.
    bool contains(char16_t character) const;
};

// The code page of that number ("1250", "1251", "1252", "1253" or "1255");
// null for any other.
const CodePage* findCodePage(std::u16string_view number);
const CodePage* findCodePage(int number);
