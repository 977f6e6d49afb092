// Turns the text data files (UTF-8, one row per identifier) into C++ sources:
// the TextId enumeration, the identifier table and one fill function per
// language. Every literal it writes is ASCII; other characters become \uXXXX.
//
//   kestrov_textgen <data folder> <output folder>
//
// Data file rows:  IDENTIFIER "text"   with the escapes \\ \" \xHH and \uXXXX.
// Lines that are blank or start with '#' are comments. A language file may
// leave rows out, except the first one (English), which must hold every row.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kLanguages[] = {"english", "french",  "german",   "italian",    "spanish", "russian",
                                  "hebrew",  "greek",   "romanian", "portuguese", "polish"};
constexpr int kTextCount = 1700;

struct Identifier {
    std::string name;
    int keyCode = -1;
};

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    throw Failure{file + ":" + std::to_string(line) + ": " + what};
}

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{path + ": cannot be read"};
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool isComment(const std::string& line)
{
    return line.find_first_not_of(' ') == std::string::npos || line[0] == '#';
}

std::vector<Identifier> readIdentifiers(const std::string& path)
{
    std::vector<Identifier> identifiers;
    std::vector<std::string> lines = readLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isComment(lines[i]))
            continue;
        std::istringstream fields(lines[i]);
        int number = -1;
        Identifier identifier;
        std::string keyCode;
        fields >> number >> identifier.name >> keyCode;
        if (number != int(identifiers.size()) || identifier.name.empty())
            fail(path, int(i + 1), "expected number " + std::to_string(identifiers.size()) + " and an identifier");
        for (char c : identifier.name)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                fail(path, int(i + 1), "identifier '" + identifier.name + "' holds other than A-Z, 0-9 and _");
        if (!keyCode.empty())
            identifier.keyCode = int(std::stoul(keyCode, nullptr, 16));
        identifiers.push_back(identifier);
    }
    if (identifiers.size() != kTextCount)
        fail(path, int(lines.size()), "expected " + std::to_string(kTextCount) + " identifiers");
    return identifiers;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes one UTF-8 sequence starting at `at`; returns the code point.
char32_t decodeUtf8(const std::string& s, size_t& at, const std::string& file, int line)
{
    unsigned char lead = static_cast<unsigned char>(s[at++]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0)
        fail(file, line, "invalid UTF-8");
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80)
            fail(file, line, "invalid UTF-8");
        code = (code << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
    }
    return code;
}

void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out += char16_t(code);
    } else {
        code -= 0x10000;
        out += char16_t(0xD800 + (code >> 10));
        out += char16_t(0xDC00 + (code & 0x3FF));
    }
}

// The quoted text of a row, escapes resolved.
std::u16string parseText(const std::string& s, size_t at, const std::string& file, int line)
{
    if (at >= s.size() || s[at] != '"')
        fail(file, line, "expected a quoted text");
    ++at;
    std::u16string text;
    while (true) {
        if (at >= s.size())
            fail(file, line, "text not closed by a quote");
        char c = s[at];
        if (c == '"') {
            if (s.find_first_not_of(' ', at + 1) != std::string::npos)
                fail(file, line, "characters after the closing quote");
            return text;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            fail(file, line, "control character: write it as an escape");
        if (c != '\\') {
            appendUtf16(text, decodeUtf8(s, at, file, line));
            continue;
        }
        char kind = at + 1 < s.size() ? s[at + 1] : 0;
        at += 2;
        if (kind == '\\' || kind == '"') {
            text += char16_t(kind);
        } else if (kind == 'x' || kind == 'u') {
            int digits = kind == 'x' ? 2 : 4;
            char32_t code = 0;
            for (int i = 0; i < digits; ++i) {
                int value = at < s.size() ? hexValue(s[at++]) : -1;
                if (value < 0)
                    fail(file, line, std::string("\\") + kind + " needs " + std::to_string(digits) + " hex digits");
                code = code * 16 + char32_t(value);
            }
            text += char16_t(code);
        } else {
            fail(file, line, std::string("unknown escape \\") + kind);
        }
    }
}

using Row = std::pair<int, std::u16string>;

std::vector<Row> readLanguage(const std::string& path, const std::map<std::string, int>& numbers, bool complete)
{
    std::vector<std::string> lines = readLines(path);
    std::vector<bool> seen(kTextCount, false);
    std::vector<Row> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& s = lines[i];
        if (isComment(s))
            continue;
        size_t space = s.find(' ');
        std::string name = s.substr(0, space);
        auto found = numbers.find(name);
        if (found == numbers.end())
            fail(path, int(i + 1), "unknown identifier '" + name + "'");
        if (seen[found->second])
            fail(path, int(i + 1), "identifier '" + name + "' given twice");
        seen[found->second] = true;
        size_t quote = s.find_first_not_of(' ', space);
        rows.emplace_back(found->second, parseText(s, quote == std::string::npos ? s.size() : quote, path, int(i + 1)));
    }
    if (complete)
        for (const auto& [name, number] : numbers)
            if (!seen[number])
                fail(path, int(lines.size()), "identifier '" + name + "' has no text");
    return rows;
}

std::string literal(const std::u16string& text)
{
    std::string out = "u\"";
    for (char16_t c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string enumerator(const std::string& name)
{
    // NULL is a macro of the C library.
    return name == "NULL" ? "NULL_" : name;
}

// Writes a file only when its contents change, so that the build does not
// recompile what did not change.
void writeFile(const std::string& path, const std::string& contents)
{
    std::ifstream old(path, std::ios::binary);
    std::stringstream existing;
    existing << old.rdbuf();
    if (old && existing.str() == contents)
        return;
    std::ofstream out(path, std::ios::binary);
    out << contents;
    if (!out)
        throw Failure{path + ": cannot be written"};
}

const char* const kBanner = "// Generated by kestrov_textgen from src/game/text/data; do not edit.\n";

std::string textIdHeader(const std::vector<Identifier>& identifiers)
{
    std::ostringstream out;
    out << kBanner << "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
        << "// The number of a text: the column of the text table in every language.\n"
        << "enum class TextId : int {\n";
    for (size_t i = 0; i < identifiers.size(); ++i)
        out << "    " << enumerator(identifiers[i].name) << " = " << i << ",\n";
    out << "};\n\ninline constexpr int TEXT_ID_COUNT = " << kTextCount << ";\n\n"
        << "// A member of a family of texts at consecutive numbers: first member + index.\n"
        << "constexpr TextId operator+(TextId first, int index)\n{\n"
        << "    return TextId(int(first) + index);\n}\n\n"
        << "// The DirectInput key code that each keyboard row, DIK_ESCAPE to\n"
        << "// DIK_MEDIASELECT, names; in row order.\n"
        << "inline constexpr std::array<uint8_t, 144> KEYBOARD_ROW_KEY_CODES = {";
    int count = 0;
    for (const Identifier& identifier : identifiers)
        if (identifier.keyCode >= 0)
            out << (count++ % 12 == 0 ? "\n    " : " ") << identifier.keyCode << ",";
    out << "\n};\n";
    if (count != 144)
        throw Failure{"expected 144 keyboard rows with key codes, found " + std::to_string(count)};
    return out.str();
}

std::string identifierSource(const std::vector<Identifier>& identifiers)
{
    std::ostringstream out;
    out << kBanner << "#include \"engine/base/Language.h\"\n\n"
        << "const char16_t* const TEXT_IDENTIFIERS[TEXT_ID_COUNT] = {\n";
    for (const Identifier& identifier : identifiers)
        out << "    u\"" << identifier.name << "\",\n";
    out << "};\n";
    return out.str();
}

std::string fillSource(const std::string& language, int index, const std::vector<Row>& rows)
{
    std::string function = language;
    function[0] = char(function[0] - 'a' + 'A');
    std::ostringstream out;
    out << kBanner << "#include \"engine/base/Language.h\"\n\n"
        << "void Language::fill" << function << "()\n{\n"
        << "    static constexpr Language::Row rows[] = {\n";
    for (const auto& [number, text] : rows)
        out << "        {" << number << ", " << literal(text) << "},\n";
    out << "    };\n    fillRow(" << index << ", rows);\n}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: kestrov_textgen <data folder> <identifier header folder> <table folder>\n";
        return 2;
    }
    std::string data = argv[1];
    std::string headerFolder = argv[2];
    std::string output = argv[3];
    try {
        std::vector<Identifier> identifiers = readIdentifiers(data + "/identifiers.txt");
        std::map<std::string, int> numbers;
        for (size_t i = 0; i < identifiers.size(); ++i)
            if (!numbers.emplace(identifiers[i].name, int(i)).second)
                throw Failure{"identifier '" + identifiers[i].name + "' is not unique"};
        writeFile(headerFolder + "/TextId.h", textIdHeader(identifiers));
        writeFile(output + "/TextIdentifiers.cpp", identifierSource(identifiers));
        for (int index = 0; index < int(std::size(kLanguages)); ++index) {
            std::string language = kLanguages[index];
            std::vector<Row> rows = readLanguage(data + "/" + language + ".txt", numbers, index == 0);
            writeFile(output + "/Text_" + language + ".cpp", fillSource(language, index, rows));
        }
    } catch (const Failure& failure) {
        std::cerr << "kestrov_textgen: " << failure.message << "\n";
        return 1;
    }
    return 0;
}
