#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a printf-style wide format. The argument keeps its own type,
// so a conversion that does not fit its argument fails instead of reading
// garbage. Narrow strings are refused at compile time: "%s" takes wide text.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Text, Pointer };

    template <class T>
        requires std::is_integral_v<T>
    FormatArg(T value) : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), bits(sizeof(T) * 8)
    {
        if constexpr (std::is_signed_v<T>)
            integer = int64_t(value);
        else
            integer = int64_t(uint64_t(value));
    }
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : FormatArg(std::underlying_type_t<T>(value))
    {
    }
    template <class T>
        requires std::is_floating_point_v<T>
    FormatArg(T value) : kind(Kind::Float), real(double(value))
    {
    }
    FormatArg(const char16_t* value);
    FormatArg(char16_t* value) : FormatArg(static_cast<const char16_t*>(value)) {}
    FormatArg(const std::u16string& value) : kind(Kind::Text), text(value) {}
    FormatArg(std::u16string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const void* value) : kind(Kind::Pointer), pointer(value) {}
    FormatArg(const char*) = delete;
    FormatArg(char*) = delete;
    FormatArg(const std::string&) = delete;

    Kind kind;
    int bits = 64;  // width of an integer argument, for unsigned conversions
    int64_t integer = 0;
    double real = 0;
    std::u16string_view text;
    const void* pointer = nullptr;
};

// Longest result in code units; a longer or failed result is "<XXX>".
constexpr size_t FORMAT_LIMIT = 65535;

// printf-style formatting into wide text. "%s" always takes a wide string; the
// usual flags, width, precision and length modifiers (h, l, ll, I64, z ...)
// are accepted, the length modifiers only for their looks.
void vformatString(std::u16string& out, std::u16string_view format, std::span<const FormatArg> args);

template <class... Args>
void formatStringTo(std::u16string& out, std::u16string_view format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    vformatString(out, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <class... Args>
std::u16string formatString(std::u16string_view format, const Args&... args)
{
    std::u16string out;
    formatStringTo(out, format, args...);
    return out;
}
