#pragma once

#include "engine/base/StringUtil.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A fixed-size text field of saved records: the text's UTF-8 form, cut at a
// whole character so that it fits in N - 1 bytes, then a terminating zero.
// Bytes after the zero keep what the field held before (zero in a new field):
// the stored records and their signatures carry them as they are.
template <size_t N>
class FixedString {
public:
    static_assert(N >= 1);
    static constexpr size_t SIZE = N;

    FixedString() = default;
    explicit FixedString(std::u16string_view text) { assign(text); }

    void assign(std::u16string_view text)
    {
        // wideToUtf8 encodes every UTF-16 unit by itself, so the length of a
        // prefix is the sum of its units' lengths.
        size_t units = text.size();
        size_t length = 0;
        for (const char16_t unit : text)
            length += encodedLength(unit);
        while (length > N - 1)
            length -= encodedLength(text[--units]);
        const std::string utf8 = wideToUtf8(text.substr(0, units));
        bytes[size_t(std::copy(utf8.begin(), utf8.end(), bytes.begin()) - bytes.begin())] = 0;
    }

    // The text before the first zero byte (or the whole field when it holds
    // none, as a field read from a damaged file may).
    std::u16string retrieve() const
    {
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        return utf8ToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), size_t(end - bytes.begin())));
    }

    const uint8_t* data() const { return bytes.data(); }
    uint8_t* data() { return bytes.data(); }

private:
    static size_t encodedLength(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

    std::array<uint8_t, N> bytes{};
};

using FixedString16 = FixedString<16>;
using FixedString32 = FixedString<32>;
using FixedString256 = FixedString<256>;
