/*
 * Formats wide text in the printf manner from arguments that carry their own type. vformatString
 * prepares the format and hands it to a Formatter, whose run copies plain characters and passes
 * each percent sign to conversion. That parses flags, width, precision and length modifiers into a
 * Spec, takes the next argument and lets emit pick emitNumber or emitText. The format index and
 * the argument count only move forward, so arguments are taken strictly in order. A failed step
 * returns false up to vformatString, which replaces the whole output with the failure text.
 */
#include "engine/base/FormatString.h"

#include "engine/base/StringUtil.h"

#include <cstdio>
#include <optional>

FormatArg::FormatArg(const char16_t* value) : kind(Kind::Text)
{
    // A view built from a null pointer is undefined behaviour, so null gets a visible text
    // instead.
    text = value ? std::u16string_view(value) : std::u16string_view(u"(null)");
}

namespace {

const std::u16string FAILED = u"<XXX>";

struct Spec {
    std::string flags;
    std::optional<int> width;
    // Empty means not given, which differs from 0: "%.0s" prints nothing, "%s" the whole text.
    std::optional<int> precision;
    char16_t conversion = 0;
};

class Formatter {
public:
    Formatter(std::u16string& out, std::span<const FormatArg> args) : out(out), args(args) {}

    bool run(std::u16string_view format)
    {
        size_t i = 0;
        while (i < format.size()) {
            const char16_t c = format[i++];
            if (c != u'%') {
                out.push_back(c);
            } else if (!conversion(format, i)) {
                return false;
            }
            // Checked after each step, so out may pass the limit by one piece before the run
            // stops.
            if (out.size() > FORMAT_LIMIT)
                return false;
        }
        return true;
    }

private:
    // Star widths and precisions draw from the same list as the values: "%*d" takes the width
    // first, then the number. Null means that the arguments ran out; surplus ones are ignored.
    const FormatArg* next()
    {
        return used < args.size() ? &args[used++] : nullptr;
    }

    // Succeeds and leaves value empty when neither a star nor a digit stands at i.
    bool starOrNumber(std::u16string_view format, size_t& i, std::optional<int>& value)
    {
        if (i < format.size() && format[i] == u'*') {
            ++i;
            const FormatArg* arg = next();
            if (!arg || (arg->kind != FormatArg::Kind::Signed && arg->kind != FormatArg::Kind::Unsigned))
                return false;
            value = int(arg->integer);
            return true;
        }
        int number = 0;
        bool bDigits = false;
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
            number = number * 10 + (format[i++] - u'0');
            // Tested after each digit, so number never exceeds 65535 * 10 + 9 and cannot overflow.
            if (number > int(FORMAT_LIMIT))
                return false;
            bDigits = true;
        }
        if (bDigits)
            value = number;
        return true;
    }

    static void skipLengthModifiers(std::u16string_view format, size_t& i)
    {
        // "I64" must come before the bare "I", or "64" would be left over and its 6 taken for the
        // conversion.
        for (const std::u16string_view modifier : {u"I64", u"I32", u"hh", u"ll", u"h", u"l", u"L", u"q", u"j",
                                                   u"z", u"t", u"I"}) {
            if (format.substr(i, modifier.size()) == modifier) {
                i += modifier.size();
                skipLengthModifiers(format, i);
                return;
            }
        }
    }

    bool conversion(std::u16string_view format, size_t& i)
    {
        Spec spec;
        while (i < format.size() && std::u16string_view(u"-+ #0").find(format[i]) != std::u16string_view::npos)
            spec.flags.push_back(char(format[i++]));
        if (!starOrNumber(format, i, spec.width))
            return false;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (!starOrNumber(format, i, spec.precision))
                return false;
            // A lone point counts as precision 0, as in "%.f".
            if (!spec.precision)
                spec.precision = 0;
        }
        skipLengthModifiers(format, i);
        if (i >= format.size())
            return false;
        spec.conversion = format[i++];
        // A negative star width asks for left alignment: -6 becomes the flag "-" and width 6.
        if (spec.width && *spec.width < 0) {
            spec.flags.push_back('-');
            spec.width = -*spec.width;
        }
        // Returns before next is called, so a literal percent sign uses up no argument.
        if (spec.conversion == u'%') {
            out.push_back(u'%');
            return true;
        }
        const FormatArg* arg = next();
        return arg && emit(spec, *arg);
    }

    // The kind must fit the conversion, because emitNumber passes the value through C varargs,
    // where a wrong type is undefined behaviour.
    bool emit(const Spec& spec, const FormatArg& arg)
    {
        const bool bInteger = arg.kind == FormatArg::Kind::Signed || arg.kind == FormatArg::Kind::Unsigned;
        switch (spec.conversion) {
        case u'd':
        case u'i':
            return bInteger && emitNumber(spec, "lld", signedValue(arg));
        case u'u':
            return bInteger && emitNumber(spec, "llu", unsignedValue(arg));
        case u'o':
            return bInteger && emitNumber(spec, "llo", unsignedValue(arg));
        case u'x':
            return bInteger && emitNumber(spec, "llx", unsignedValue(arg));
        case u'X':
            return bInteger && emitNumber(spec, "llX", unsignedValue(arg));
        case u'c':
            return bInteger && emitText(spec, std::u16string(1, char16_t(arg.integer)), false);
        case u's':
            return arg.kind == FormatArg::Kind::Text && emitText(spec, arg.text, true);
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            return arg.kind == FormatArg::Kind::Float &&
                   emitNumber(spec, std::string(1, char(spec.conversion)), arg.real);
        case u'p':
            return arg.kind == FormatArg::Kind::Pointer && emitNumber(spec, "p", arg.pointer);
        default:
            return false;
        }
    }

    // Reads the low bits as a signed number of the argument's own width. For a uint32_t of
    // 4294967295, bit 31 is set, so the bits above it are filled with ones and "%d" prints -1.
    static long long signedValue(const FormatArg& arg)
    {
        if (arg.bits >= 64)
            return arg.integer;
        const uint64_t mask = (uint64_t(1) << arg.bits) - 1;
        const uint64_t value = uint64_t(arg.integer) & mask;
        const uint64_t sign = uint64_t(1) << (arg.bits - 1);
        return (value & sign) ? (long long)(value | ~mask) : (long long)value;
    }

    // An unsigned conversion shows the bits of the argument's own width, as a
    // negative int printed with %x gives eight digits.
    static unsigned long long unsignedValue(const FormatArg& arg)
    {
        const uint64_t value = uint64_t(arg.integer);
        // Shifting a 64-bit value by 64 is undefined, hence the separate case for full width.
        return arg.bits >= 64 ? value : value & ((uint64_t(1) << arg.bits) - 1);
    }

    // The conversion must name the type T, such as "lld" for long long, since snprintf reads the
    // value by it. The first snprintf call only measures, the second writes.
    template <class T>
    bool emitNumber(const Spec& spec, const std::string& conversion, T value)
    {
        std::string narrow = "%" + spec.flags;
        if (spec.width)
            narrow += std::to_string(*spec.width);
        if (spec.precision)
            narrow += "." + std::to_string(*spec.precision);
        narrow += conversion;
        const int length = std::snprintf(nullptr, 0, narrow.c_str(), value);
        if (length < 0 || size_t(length) > FORMAT_LIMIT)
            return false;
        // The extra byte takes the terminating zero that snprintf writes; pop_back then drops it.
        std::string text(size_t(length) + 1, '\0');
        std::snprintf(text.data(), text.size(), narrow.c_str(), value);
        text.pop_back();
        out.append(text.begin(), text.end());
        return true;
    }

    // Width 5 and precision 3 turn "abcdef" into two spaces and "abc". For "%c" bPrecisionCuts is
    // false, so a precision has no effect there.
    bool emitText(const Spec& spec, std::u16string_view text, bool bPrecisionCuts)
    {
        if (bPrecisionCuts && spec.precision && size_t(*spec.precision) < text.size())
            text = text.substr(0, size_t(*spec.precision));
        const size_t width = spec.width ? size_t(*spec.width) : 0;
        const size_t padding = width > text.size() ? width - text.size() : 0;
        const bool bLeft = spec.flags.find('-') != std::string::npos;
        if (!bLeft)
            out.append(padding, u' ');
        out.append(text);
        if (bLeft)
            out.append(padding, u' ');
        return true;
    }

    std::u16string& out;
    std::span<const FormatArg> args;
    size_t used = 0;
};

}  // namespace

void vformatString(std::u16string& out, std::u16string_view format, std::span<const FormatArg> args)
{
    // "%s" becomes "%ls" wherever it stands, exactly as the formats were
    // always read: "100%%s" prints "100%ls".
    std::u16string wideFormat(format);
    replaceAll(wideFormat, u"%s", u"%ls");
    // The format was copied above, so it may view out; the arguments may not, since their text
    // would be lost here.
    out.clear();
    if (!Formatter(out, args).run(wideFormat))
        out = FAILED;
}
