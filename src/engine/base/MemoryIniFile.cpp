/*
 * Parses settings text into nested maps, answers typed lookups and writes the maps back as text.
 * Values are stored as strings: the typed setters format into setString and the typed getters
 * convert what getString returns. Every access goes through section, which creates what it does
 * not find. Changes stay in memory until save is called.
 */
#include "engine/base/MemoryIniFile.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/FileManager.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/StringUtil.h"

#include <algorithm>
#include <climits>

namespace {

bool isScanBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// What "%d" scans: blanks, an optional sign, decimal digits. Values beyond
// the range of int are held at its ends.
int scanInt(const std::u16string& text)
{
    // "-12abc" gives -12; "- 5" gives 0, as no blank may follow the sign.
    size_t i = 0;
    while (i < text.size() && isScanBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // The cap is one above INT_MAX so that INT_MIN can still be reached after negation. Capping at
    // each digit also keeps the 64-bit product from overflowing, however long the number.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t(INT_MAX) + 1);
    value = negative ? -value : std::min<int64_t>(value, INT_MAX);
    return int(value);
}

}  // namespace

MemoryIniFile::MemoryIniFile(FileManager& files, const std::u16string& fileName) : fileName(fileName)
{
    MemoryBuffer block;
    // A file that is missing or cannot be read leaves the settings empty, and no error is raised
    // here.
    if (files.fileExists(fileName) && files.readAll(fileName, block))
        parse(block);
}

MemoryIniFile::MemoryIniFile(const MemoryBuffer& block)
{
    parse(block);
}

void MemoryIniFile::parse(const MemoryBuffer& block)
{
    // Keys ahead of the first header go to the section with the empty name, which save writes as
    // "[]" and which parses back to the same name.
    std::u16string current;
    for (std::u16string& line : splitLines(block.toWString())) {
        trim(line);
        if (line.empty())
            continue;
        // The first "=" decides: "a=b=c" is key "a" with value "b=c", and a bracketed line that
        // contains "=" is taken as a key, not a header. A header alone creates no section; the
        // first key below it does.
        const size_t equals = line.find(u'=');
        if (equals == std::u16string::npos) {
            // The brackets are taken on trust: the first and last characters
            // are dropped, whatever they are.
            current = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::u16string();
            continue;
        }
        // The first value of a key stays.
        section(current).emplace(line.substr(0, equals), line.substr(equals + 1));
    }
}

MemoryIniFile::Section& MemoryIniFile::section(const std::u16string& name)
{
    // Map nodes do not move, so the reference stays valid while other sections are added.
    return sections[name];
}

bool MemoryIniFile::hasKey(const std::u16string& sectionName, const std::u16string& key)
{
    return section(sectionName).contains(key);
}

std::u16string MemoryIniFile::getString(const std::u16string& sectionName, const std::u16string& key)
{
    const Section& values = section(sectionName);
    const auto found = values.find(key);
    if (found == values.end())
        OXA_FATAL(u"Key '%s' could not be found in section '%s'.", key, sectionName);
    // Relies on OXA_FATAL not returning, since found is the end iterator for a missing key.
    return found->second;
}

int MemoryIniFile::getInt(const std::u16string& sectionName, const std::u16string& key)
{
    return scanInt(getString(sectionName, key));
}

double MemoryIniFile::getDouble(const std::u16string& sectionName, const std::u16string& key)
{
    return toDouble(getString(sectionName, key));
}

bool MemoryIniFile::getBool(const std::u16string& sectionName, const std::u16string& key)
{
    const std::u16string value = getString(sectionName, key);
    return !value.empty() && value[0] == u'Y';
}

void MemoryIniFile::setString(const std::u16string& sectionName, const std::u16string& key,
                              const std::u16string& value)
{
    section(sectionName)[key] = value;
}

// The value comes first here and in setBool, but last in setString and setDouble.
void MemoryIniFile::setInt(int value, const std::u16string& sectionName, const std::u16string& key)
{
    setString(sectionName, key, formatString(u"%d", value));
}

void MemoryIniFile::setDouble(const std::u16string& sectionName, const std::u16string& key, double value)
{
    // Eight decimals are kept, so smaller differences are lost on storing: 0.123456789 becomes
    // 0.12345679.
    setString(sectionName, key, formatString(u"%.8lf", value));
}

void MemoryIniFile::setBool(bool value, const std::u16string& sectionName, const std::u16string& key)
{
    setString(sectionName, key, value ? u"Yes" : u"No");
}

void MemoryIniFile::removeKey(const std::u16string& sectionName, const std::u16string& key)
{
    section(sectionName).erase(key);
}

bool MemoryIniFile::save()
{
    // The whole text is built before the file is touched. The blank line after each section is
    // skipped by parse.
    std::string text = "\xEF\xBB\xBF";
    const auto addLine = [&text](const std::u16string& line) { text += wideToUtf8(line) + "\r\n"; };
    for (const auto& [name, values] : sections) {
        addLine(u"[" + name + u"]");
        for (const auto& [key, value] : values)
            addLine(key + u"=" + value);
        addLine(u"");
    }
    const auto content = [&text](FileStream& out) { return out.write(text.data(), text.size()); };
    // Stands when there is no file name, as after construction from a block: the test below then
    // stops before writeFileAtomically is called.
    std::u16string reason = u"it has no file name.";
    if (fileName.empty() || !writeFileAtomically(fileName, content, &reason)) {
        oxaLog(u"MemoryIniFile::save", u"Settings not saved: %s", reason);
        return false;
    }
    return true;
}

std::u16string MemoryIniFile::readString(const std::u16string& sectionName, const std::u16string& key,
                                         const std::u16string& fallback)
{
    if (!hasKey(sectionName, key))
        setString(sectionName, key, fallback);
    return getString(sectionName, key);
}

int MemoryIniFile::readInt(const std::u16string& sectionName, const std::u16string& key, int fallback)
{
    if (!hasKey(sectionName, key))
        setInt(fallback, sectionName, key);
    return getInt(sectionName, key);
}

double MemoryIniFile::readDouble(const std::u16string& sectionName, const std::u16string& key, double fallback)
{
    if (!hasKey(sectionName, key))
        setDouble(sectionName, key, fallback);
    // Reads the stored text back even for a fallback, so the first run returns the same rounded
    // number as later runs.
    return getDouble(sectionName, key);
}

bool MemoryIniFile::readBool(const std::u16string& sectionName, const std::u16string& key, bool fallback)
{
    if (!hasKey(sectionName, key))
        setBool(fallback, sectionName, key);
    return getBool(sectionName, key);
}
