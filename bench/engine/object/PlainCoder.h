/*
 * Encodes and decodes single fields, one after another, in a buffer that the caller owns and must
 * keep alive. Writer works out a field's size, claims the bytes through reserve and fills them,
 * while Reader draws its bytes through take. The bytes carry no type marks, so reads must follow
 * the order and kinds of the writes. A failed read sticks, which lets a caller read a whole record
 * and ask failed() once at the end.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// A plain hand-written coder of the packet's wire format, the yardstick the
// packet benchmarks measure `Packet` against: LEB128 varints, the signed
// varint (sign in the first byte's bit 6), 16-bit floats, bits packed into the
// byte their first bit opened, little-endian words and scrambled UTF-8 texts.
// It checks its bounds as `Packet` does: a write past the end aborts, a read
// past the end fails and yields zeros.
namespace plain {

constexpr uint8_t TEXT_SCRAMBLE = 0x6B;
constexpr size_t MAX_TEXT_BYTES = 1024;

// Rebiases the exponent by subtracting 112 and cuts the fraction to ten bits without rounding:
// 1.0f has exponent 127 - 112 = 15 and becomes 0x3C00. Exponent codes 0 and 31 hold ordinary
// numbers, unlike in IEEE halves.
inline uint16_t toHalf(float value)
{
    if (value == 0)
        return 0;
    float magnitude = value < 0 ? -value : value;
    // The limits keep the exponent in its five bits: 130000 lies below 2^17, whose code would be
    // 32. The floor lies just above 2^-15 and leaves a nonzero fraction, so a tiny value does not
    // take the code 0 meant for zero.
    magnitude = magnitude < 3.1e-5f ? 3.1e-5f : magnitude > 130000.0f ? 130000.0f : magnitude;
    const uint32_t bits = std::bit_cast<uint32_t>(magnitude) | (value < 0 ? 0x80000000u : 0);
    return uint16_t((bits >> 31) << 15 | (((bits >> 23) & 0xFF) - 112) << 10 | (bits & 0x7FFFFF) >> 13);
}

inline float fromHalf(uint16_t half)
{
    // Without this case code 0 would decode as 2^-15, as exponent code 0 is rebiased like the
    // others.
    if (half == 0)
        return 0;
    return std::bit_cast<float>(uint32_t(half >> 15) << 31 | (uint32_t((half >> 10) & 0x1F) + 112) << 23 |
                                uint32_t(half & 0x3FF) << 13);
}

class Writer {
public:
    Writer(uint8_t* data, size_t capacity) : data(data), capacity(capacity) {}

    size_t size() const { return pos; }

    void uint(uint32_t v)
    {
        uint8_t* at = reserve(v < 1u << 7 ? 1 : v < 1u << 14 ? 2 : v < 1u << 21 ? 3 : v < 1u << 28 ? 4 : 5);
        while (v >= 0x80) {
            *at++ = uint8_t(v | 0x80);
            v >>= 7;
        }
        *at = uint8_t(v);
    }

    void sint(int32_t value)
    {
        // Widened before negating, because the magnitude of the lowest int32_t, 0x80000000, does
        // not fit an int32_t.
        uint32_t m = value < 0 ? uint32_t(-int64_t(value)) : uint32_t(value);
        // Six magnitude bits go into the first byte and the rest follow seven at a time: -100 has
        // rest = 1 and is written as 0xE4 0x01.
        const uint32_t rest = m >> 6;
        uint8_t* at = reserve(1 + (rest == 0 ? 0 : rest < 1u << 7 ? 1 : rest < 1u << 14 ? 2 : rest < 1u << 21 ? 3 : 4));
        *at++ = uint8_t((rest ? 0x80 : 0) | (value < 0 ? 0x40 : 0) | (m & 0x3F));
        m = rest;
        while (m) {
            *at++ = uint8_t((m >= 0x80 ? 0x80 : 0) | (m & 0x7F));
            m >>= 7;
        }
    }

    void half(float value)
    {
        const uint16_t h = toHalf(value);
        uint8_t* at = reserve(2);
        at[0] = uint8_t(h);
        at[1] = uint8_t(h >> 8);
    }

    void bit(bool value)
    {
        // The open byte stays where its first bit put it while other fields are written after it:
        // bit(true), uint(5), bit(true) gives 0x03 0x05, the earliest bit lowest.
        if (bitsLeft == 0) {
            bitAt = reserve(1);
            *bitAt = 0;
            bitsLeft = 8;
        }
        *bitAt = uint8_t(*bitAt | uint8_t(value) << (8 - bitsLeft));
        --bitsLeft;
    }

    void dword(uint32_t v)
    {
        uint8_t* at = reserve(4);
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
        at[2] = uint8_t(v >> 16);
        at[3] = uint8_t(v >> 24);
    }

    void text(const std::u16string& text)
    {
        size_t n = 0;
        // UTF-16 units are encoded one by one, so a surrogate pair takes two three-byte groups.
        // These sizes must match the branches below, which fill exactly the n bytes reserved.
        for (const char16_t u : text)
            n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (n >= MAX_TEXT_BYTES)
            std::abort();
        uint(uint32_t(n));
        uint8_t* at = reserve(n);
        for (const char16_t u : text) {
            if (u < 0x80) {
                *at++ = uint8_t(u) ^ TEXT_SCRAMBLE;
            } else if (u < 0x800) {
                *at++ = uint8_t(0xC0 | u >> 6) ^ TEXT_SCRAMBLE;
                *at++ = uint8_t(0x80 | (u & 0x3F)) ^ TEXT_SCRAMBLE;
            } else {
                *at++ = uint8_t(0xE0 | u >> 12) ^ TEXT_SCRAMBLE;
                *at++ = uint8_t(0x80 | ((u >> 6) & 0x3F)) ^ TEXT_SCRAMBLE;
                *at++ = uint8_t(0x80 | (u & 0x3F)) ^ TEXT_SCRAMBLE;
            }
        }
    }

private:
    uint8_t* reserve(size_t n)
    {
        // pos never exceeds capacity, so this subtraction cannot wrap, whereas pos + n could.
        if (n > capacity - pos)
            std::abort();
        uint8_t* at = data + pos;
        pos += n;
        return at;
    }

    uint8_t* data;
    size_t capacity;
    size_t pos = 0;
    uint8_t* bitAt = nullptr;
    int bitsLeft = 0;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t length) : data(data), length(length) {}

    bool failed() const { return bFailed; }

    uint32_t uint()
    {
        uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t* at = take(1);
            if (!at)
                return 0;
            v |= uint32_t(*at & 0x7F) << (7 * i);
            if (!(*at & 0x80)) {
                if (i == 4 && *at > 0x07)
                    break;
                return v;
            }
        }
        bFailed = true;
        return 0;
    }

    int32_t sint()
    {
        const uint8_t* at = take(1);
        if (!at)
            return 0;
        const bool bNegative = *at & 0x40;
        uint64_t m = *at & 0x3F;
        bool bMore = *at & 0x80;
        // Up to four more bytes, at shifts 6, 13, 20 and 27, can bring the magnitude to 34 bits,
        // hence the 64-bit m.
        for (int shift = 6; bMore && shift < 34; shift += 7) {
            at = take(1);
            if (!at)
                return 0;
            m |= uint64_t(*at & 0x7F) << shift;
            bMore = *at & 0x80;
        }
        if (bMore || m > (bNegative ? 0x80000000u : 0x7FFFFFFFu)) {
            bFailed = true;
            return 0;
        }
        return bNegative ? int32_t(-int64_t(m)) : int32_t(m);
    }

    float half()
    {
        const uint8_t* at = take(2);
        return at ? fromHalf(uint16_t(at[0] | at[1] << 8)) : 0.0f;
    }

    bool bit()
    {
        if (bitsLeft == 0) {
            bitAt = take(1);
            if (!bitAt)
                return false;
            bitsLeft = 8;
        }
        return (*bitAt >> (8 - bitsLeft--)) & 1;
    }

    uint32_t dword()
    {
        const uint8_t* at = take(4);
        return at ? uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24 : 0;
    }

    void text(std::u16string& out, size_t maxLength)
    {
        out.clear();
        const uint32_t n = uint();
        if (n >= MAX_TEXT_BYTES) {
            bFailed = true;
            return;
        }
        // If reading the length failed, n is 0, yet take still returns null because the failure
        // flag is set.
        const uint8_t* at = take(n);
        if (!at)
            return;
        size_t end = 0;
        // A byte that unscrambles to zero ends the text early. All n bytes are already taken, so
        // the next field is still read from its own start.
        while (end < n && at[end] != TEXT_SCRAMBLE)
            ++end;
        for (size_t i = 0; i < end;) {
            const uint8_t lead = at[i] ^ TEXT_SCRAMBLE;
            if (lead < 0x80) {
                out.push_back(lead);
                i += 1;
            } else if (lead >= 0xC0 && lead < 0xE0 && end - i >= 2) {
                out.push_back(char16_t((lead & 0x1F) << 6 | ((at[i + 1] ^ TEXT_SCRAMBLE) & 0x3F)));
                i += 2;
            } else if (lead >= 0xE0 && lead < 0xF0 && end - i >= 3) {
                out.push_back(char16_t((lead & 0x0F) << 12 | ((at[i + 1] ^ TEXT_SCRAMBLE) & 0x3F) << 6 |
                                       ((at[i + 2] ^ TEXT_SCRAMBLE) & 0x3F)));
                i += 3;
            } else {
                // A byte that starts no complete group of one to three bytes becomes one U+FFFD,
                // and decoding resumes at the next byte.
                out.push_back(0xFFFD);
                i += 1;
            }
        }
        // maxLength counts UTF-16 units, not encoded bytes.
        if (out.size() > maxLength) {
            bFailed = true;
            out.clear();
        }
    }

private:
    const uint8_t* take(size_t n)
    {
        if (bFailed || n > length - pos) {
            bFailed = true;
            return nullptr;
        }
        const uint8_t* at = data + pos;
        pos += n;
        return at;
    }

    const uint8_t* data;
    size_t length;
    size_t pos = 0;
    const uint8_t* bitAt = nullptr;
    int bitsLeft = 0;
    bool bFailed = false;
};

}  // namespace plain
