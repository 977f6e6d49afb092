/*
 * Holds bytes in a growable vector and decodes them to UTF-16 text, choosing the encoding by the
 * leading mark and leaving the mark out of the result.
 */
#include "engine/base/MemoryBuffer.h"

#include "engine/base/StringUtil.h"

void MemoryBuffer::allocate(uint32_t n)
{
    bytes.assign(n, 0);
}

void MemoryBuffer::append(const void* more, uint32_t n)
{
    const uint8_t* first = static_cast<const uint8_t*>(more);
    // more must not point into this block, since the insertion may move it.
    bytes.insert(bytes.end(), first, first + n);
}

std::u16string MemoryBuffer::toWString() const
{
    const size_t n = bytes.size();
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return utf8ToWide(std::string_view(text + 3, n - 3));
    if (n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string out;
        // The bound i + 1 < n drops an odd last byte instead of reading past the end.
        for (size_t i = 2; i + 1 < n; i += 2) {
            const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
            if (unit == 0)
                break;
            out.push_back(unit);
        }
        return out;
    }
    return utf8ToWide(std::string_view(text, n));
}
