#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text in memory is UTF-16 (std::u16string); narrow text is UTF-8.

// Replaces every occurrence of `what`, left to right; the search resumes after
// the inserted text, so a replacement holding `what` is not replaced again.
void replaceAll(std::u16string& text, std::u16string_view what, std::u16string_view by);
// Upper-cases the ASCII letters only.
void toUpperCase(std::u16string& text);
// Removes blanks, tabs, carriage returns and line feeds at both ends.
void trim(std::u16string& text);
// The text after the last slash or backslash.
std::u16string getFileNamePart(std::u16string_view path);
// Lines split at LF, a CR before the LF dropped; a last line without LF only
// when it is not empty.
std::vector<std::u16string> splitLines(std::u16string_view text);
// The number at the start of the text (leading blanks skipped); 0 when none.
double toDouble(std::u16string_view text);

// One UTF-16 unit per one- to three-byte sequence; continuation bytes give
// their low six bits. A four-byte sequence gives a surrogate pair; a stray or
// cut-off byte gives U+FFFD. Never reads past the input.
std::u16string utf8ToWide(std::string_view bytes);
// utf8ToWide's units appended to out, which keeps its storage: a reader that
// decodes into the same string again and again allocates only to grow it.
void appendUtf8AsWide(std::string_view bytes, std::u16string& out);
// The bytes before the terminating zero, as UTF-8.
std::u16string widen(const char* text);
// Each UTF-16 unit by itself in one to three bytes; a surrogate pair thus
// becomes two three-byte sequences, which utf8ToWide reads back unchanged.
std::string wideToUtf8(std::u16string_view text);
// The number of bytes wideToUtf8 gives for the text.
size_t utf8Size(std::u16string_view text);
// Writes wideToUtf8's bytes to out, which holds utf8Size(text) bytes; returns
// the end of what it wrote.
uint8_t* writeUtf8(std::u16string_view text, uint8_t* out);

// Per ARGB channel a + (b - a) * t in single precision, truncated; t unclamped.
void lerpColor(uint32_t& result, uint32_t a, uint32_t b, float t);
