#include "engine/base/StringUtil.h"

#include <cmath>
#include <cstdlib>

void replaceAll(std::u16string& text, std::u16string_view what, std::u16string_view by)
{
    size_t position = 0;
    while ((position = text.find(what, position)) != std::u16string::npos) {
        text.replace(position, what.size(), by);
        position += by.size();
    }
}

void toUpperCase(std::u16string& text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
}

void trim(std::u16string& text)
{
    // The tail is cut before the head because erasing the head first would shift the text. A
    // character that is not a blank exists here, so find_last_not_of cannot fail. For u" ab "
    // first is 1, the tail goes from index 3, then one character at the front.
    constexpr std::u16string_view blanks = u" \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::u16string::npos) {
        text.clear();
        return;
    }
    text.erase(text.find_last_not_of(blanks) + 1);
    text.erase(0, first);
}

std::u16string getFileNamePart(std::u16string_view path)
{
    // Either separator counts, whichever comes last: u"a\\b/c.txt" gives u"c.txt", and a path
    // ending in a separator gives an empty name.
    const size_t separator = path.find_last_of(u"/\\");
    return std::u16string(separator == std::u16string_view::npos ? path : path.substr(separator + 1));
}

std::vector<std::u16string> splitLines(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    size_t feed;
    while ((feed = text.find(u'\n', start)) != std::u16string_view::npos) {
        std::u16string_view line = text.substr(start, feed - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = feed + 1;
    }
    // After a closing LF start equals the size, so u"a\r\n\nb\n" gives "a", "" and "b" without an
    // empty fourth line.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

double toDouble(std::u16string_view text)
{
    // strtod reads what "%lf" reads; anything beyond ASCII ends the number.
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t c : text)
        narrow.push_back(c > 0 && c < 0x80 ? char(c) : '\x7f');
    return std::strtod(narrow.c_str(), nullptr);
}

std::u16string utf8ToWide(std::string_view bytes)
{
    std::u16string out;
    appendUtf8AsWide(bytes, out);
    return out;
}

void appendUtf8AsWide(std::string_view bytes, std::u16string& out)
{
    constexpr char16_t replacement = 0xFFFD;
    // One unit per input byte is always enough, since even a four-byte sequence gives only two
    // units.
    out.reserve(out.size() + bytes.size());
    size_t i = 0;
    // Reads relative to the current i, so each branch must use it before moving i, and only after
    // checking left.
    const auto low6 = [&](size_t k) { return uint32_t(uint8_t(bytes[i + k]) & 0x3F); };
    while (i < bytes.size()) {
        const uint8_t lead = uint8_t(bytes[i]);
        const size_t left = bytes.size() - i;
        if (lead < 0x80) {
            out.push_back(lead);
            i += 1;
        } else if (lead >= 0xC0 && lead < 0xE0 && left >= 2) {
            out.push_back(char16_t(((lead & 0x1F) << 6) | low6(1)));
            i += 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && left >= 3) {
            out.push_back(char16_t(((lead & 0x0F) << 12) | (low6(1) << 6) | low6(2)));
            i += 3;
        } else if (lead >= 0xF0 && lead < 0xF8 && left >= 4) {
            // The bytes F0 9F 98 80 give 0x1F600; less 0x10000 that is 0xF600, whose upper bits
            // make 0xD83D and lower ten bits 0xDE00. Codes outside the surrogate range become one
            // U+FFFD for all four bytes.
            const uint32_t code = ((lead & 0x07u) << 18) | (low6(1) << 12) | (low6(2) << 6) | low6(3);
            if (code >= 0x10000 && code <= 0x10FFFF) {
                out.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
                out.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                out.push_back(replacement);
            }
            i += 4;
        } else {
            // A stray continuation byte, an invalid lead, or a sequence cut
            // off by the end of the input: one replacement, one byte.
            out.push_back(replacement);
            i += 1;
        }
    }
}

std::u16string widen(const char* text)
{
    return text ? utf8ToWide(text) : std::u16string();
}

std::string wideToUtf8(std::u16string_view text)
{
    std::string out(utf8Size(text), '\0');
    writeUtf8(text, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}

// The limits 0x80 and 0x800 must stay those of writeUtf8, which writes into a buffer of exactly
// this size without checking its end.
size_t utf8Size(std::u16string_view text)
{
    size_t n = 0;
    for (const char16_t u : text)
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    return n;
}

uint8_t* writeUtf8(std::u16string_view text, uint8_t* out)
{
    for (const char16_t u : text) {
        if (u < 0x80) {
            *out++ = uint8_t(u);
        } else if (u < 0x800) {
            *out++ = uint8_t(0xC0 | (u >> 6));
            *out++ = uint8_t(0x80 | (u & 0x3F));
        } else {
            *out++ = uint8_t(0xE0 | (u >> 12));
            *out++ = uint8_t(0x80 | ((u >> 6) & 0x3F));
            *out++ = uint8_t(0x80 | (u & 0x3F));
        }
    }
    return out;
}

void lerpColor(uint32_t& result, uint32_t a, uint32_t b, float t)
{
    // The inputs are copies, so result may be the very variable that a or b was read from.
    result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = float((a >> shift) & 0xFF);
        const float to = float((b >> shift) & 0xFF);
        // Channels 10 and 20 at t = 0.25 give 12.5, stored as 12. An overshoot wraps instead of
        // saturating: 10 towards 0 at t = 2 gives -10, stored as 246.
        const float value = std::trunc(from + (to - from) * t);
        // Far outside the channel range only the low bits matter; keep the
        // conversion defined.
        const int64_t channel = std::fabs(value) < 1e18f ? int64_t(value) : 0;
        result |= (uint32_t(channel) & 0xFF) << shift;
    }
}
