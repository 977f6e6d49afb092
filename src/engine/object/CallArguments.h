#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class Packet;
class PropertyContainer;

// The real-valued arguments of a replicated call name how they travel, so a
// call's declaration reads as its wire form; a plain float or double is
// refused. Each holds the sender's whole value: the sender's own body runs
// with it, the receivers' with what the wire carried. They read as the
// number they hold.

// A float that travels as a 16-bit float.
struct Half {
    constexpr Half(float number = 0) : value(number) {}
    constexpr operator float() const { return value; }

    float value;
};

// A double that travels as a 16-bit float; the sender keeps its double.
struct HalfDouble {
    constexpr HalfDouble(double number = 0) : value(number) {}
    constexpr operator double() const { return value; }

    double value;
};

// A float that travels as its four raw bytes.
struct RawFloat {
    constexpr RawFloat(float number = 0) : value(number) {}
    constexpr operator float() const { return value; }

    float value;
};

// A float that does not travel: receivers read 0. A position's z, since the
// play field is flat.
struct Unsent {
    constexpr Unsent(float number = 0) : value(number) {}
    constexpr operator float() const { return value; }

    float value;
};

// A text argument names its limit, which a receiver holds it to: so many
// UTF-16 units (the packet's own text limit) or so many UTF-8 bytes. A text
// over its limit fails the read, and the receiver drops the call with what
// followed it. Reads as the text it holds.
enum class TextMeasure { UNITS, BYTES };
template <int Limit, TextMeasure Measure>
struct Text : std::u16string {
    static_assert(Limit > 0);
    static constexpr int LIMIT = Limit;
    static constexpr TextMeasure MEASURE = Measure;

    using std::u16string::u16string;
    Text() = default;
    Text(std::u16string text) : std::u16string(std::move(text)) {}
};
template <int Limit>
using UnitText = Text<Limit, TextMeasure::UNITS>;
template <int Limit>
using ByteText = Text<Limit, TextMeasure::BYTES>;

// Whether a text is within the limit its argument type names.
bool isWithinLimit(std::u16string_view text, int limit, TextMeasure measure);

// How each argument type travels, as a word of a call's written wire form.
template <class T>
struct ArgumentCoding;
template <>
struct ArgumentCoding<int32_t> {
    static constexpr const char* word = "int";  // signed variable-length
};
template <>
struct ArgumentCoding<uint32_t> {
    static constexpr const char* word = "u32";  // 4 raw bytes
};
template <>
struct ArgumentCoding<Half> {
    static constexpr const char* word = "f16";
};
template <>
struct ArgumentCoding<HalfDouble> {
    static constexpr const char* word = "f16";
};
template <>
struct ArgumentCoding<RawFloat> {
    static constexpr const char* word = "f32";
};
template <>
struct ArgumentCoding<Unsent> {
    static constexpr const char* word = "unsent";
};
template <>
struct ArgumentCoding<bool> {
    static constexpr const char* word = "bit";
};
// "str256u": at most 256 UTF-16 units; "str256b": at most 256 UTF-8 bytes.
// A plain std::u16string has no coding: its limit would go unsaid.
template <int Limit, TextMeasure Measure>
struct ArgumentCoding<Text<Limit, Measure>> {
    static inline const std::string word =
        "str" + std::to_string(Limit) + (Measure == TextMeasure::UNITS ? "u" : "b");
};
template <class T>
struct ArgumentCoding<T*> {
    static constexpr const char* word = "obj";  // the object's id
};

// The words of the arguments in wire order, a space between two.
template <class... A>
std::string argumentCodings()
{
    static_assert(!(std::is_floating_point_v<A> || ...),
                  "a call's real-valued argument names its coding: Half, HalfDouble, RawFloat or Unsent");
    std::string words;
    ((words += (words.empty() ? "" : " "), words += ArgumentCoding<A>::word), ...);
    return words;
}

void codeArgument(Packet& packet, int32_t& value);   // signed variable-length
void codeArgument(Packet& packet, uint32_t& value);  // 4 raw bytes
void codeArgument(Packet& packet, Half& value);
void codeArgument(Packet& packet, HalfDouble& value);
void codeArgument(Packet& packet, RawFloat& value);
void codeArgument(Packet& packet, Unsent& value);
void codeArgument(Packet& packet, bool& value);  // one bit
void codeTextArgument(Packet& packet, std::u16string& value, int limit, TextMeasure measure);
template <int Limit, TextMeasure Measure>
void codeArgument(Packet& packet, Text<Limit, Measure>& value)
{
    codeTextArgument(packet, value, Limit, Measure);
}
void codeArgument(Packet&, float&) = delete;
void codeArgument(Packet&, double&) = delete;

void bindArgument(PropertyContainer& container, int32_t& value);
void bindArgument(PropertyContainer& container, uint32_t& value);
void bindArgument(PropertyContainer& container, Half& value);
void bindArgument(PropertyContainer& container, HalfDouble& value);
void bindArgument(PropertyContainer& container, RawFloat& value);
// Nothing to describe: the argument does not travel.
void bindArgument(PropertyContainer& container, Unsent& value);
void bindArgument(PropertyContainer& container, bool& value);
void bindTextArgument(PropertyContainer& container, std::u16string& value);
template <int Limit, TextMeasure Measure>
void bindArgument(PropertyContainer& container, Text<Limit, Measure>& value)
{
    bindTextArgument(container, value);
}
void bindArgument(PropertyContainer&, float&) = delete;
void bindArgument(PropertyContainer&, double&) = delete;
