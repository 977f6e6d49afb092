/*
 * Turns manifest text into a list of checked entries, stopping at the first bad line. The loader
 * reads a whole file into a string and hands it to the parser, which skips blank and comment lines
 * and sends the rest through parseLine. That reads the kind, name and file, then passes each
 * further token to the texture or the sound rules. Those helpers only answer true or false;
 * parseLine words the reason and parseManifest puts the line number in front.
 */
#include "Manifest.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The whole text must be a decimal number: "12" passes, while "", "+12", " 12" and "12x" fail, as
// does a number too large for an int. The value may already be written when this returns false
// ("12x" stores 12), so callers must drop the result on failure.
bool parseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [rest, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && rest == end;
}

// "64x32" splits at the first x into 64 and 32; "64x32x2" fails because "32x2" is no number. The
// npos test must come first, since npos + 1 wraps to 0.
bool parseSize(const std::string& text, ManifestEntry::FrameSize& size)
{
    const size_t x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), size.width) &&
           parseInt(text.substr(x + 1), size.height) && size.width > 0 && size.height > 0;
}

// Empty parts in the middle are kept, but one after a final separator is not: "a,,b" gives three
// parts, "a," gives one, and empty text gives none.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// "all:5,2:7" yields {-1, 5} and {2, 7}. Anchors are appended, so a second anchor token adds to
// the first. The upper limit on the frame is left to parseLine, because the frame count may come
// in a later token.
bool parseAnchors(const std::string& text, std::vector<ManifestEntry::Anchor>& anchors)
{
    for (const std::string& item : split(text, ',')) {
        const size_t colon = item.find(':');
        if (colon == std::string::npos)
            return false;
        ManifestEntry::Anchor anchor;
        const std::string frame = item.substr(0, colon);
        // "all" skips the number and leaves the frame at its default of -1.
        if (frame != "all" && !parseInt(frame, anchor.frame))
            return false;
        if (!parseInt(item.substr(colon + 1), anchor.keypad) || anchor.keypad < 1 || anchor.keypad > 9)
            return false;
        anchors.push_back(anchor);
    }
    return true;
}

// Applies one layout token; false when the token is unknown or malformed.
bool applyTextureToken(ManifestEntry& entry, const std::string& key, const std::string& value)
{
    if (key == "frames")
        return parseInt(value, entry.frames) && entry.frames > 0;
    if (key == "size") {
        // Exactly one size marks the texture as a grid (see isGrid), with the frame count left to
        // the frames token.
        entry.sizes.resize(1);
        return parseSize(value, entry.sizes[0]);
    }
    if (key == "sizes") {
        entry.sizes.clear();
        for (const std::string& item : split(value, ',')) {
            ManifestEntry::FrameSize size;
            if (!parseSize(item, size))
                return false;
            entry.sizes.push_back(size);
        }
        // The list itself sets the frame count: three sizes make three frames. A single size is
        // refused, because one entry would be read as a grid.
        entry.frames = int(entry.sizes.size());
        return entry.sizes.size() > 1;
    }
    if (key == "cols")
        return parseInt(value, entry.columns) && entry.columns > 0;
    if (key == "flags")
        return parseInt(value, entry.flags) && entry.flags >= 0;
    if (key == "anchor")
        return parseAnchors(value, entry.anchors);
    if (key == "origin") {
        if (value == "drawn") {
            entry.bDrawnOrigins = true;
            return true;
        }
        // Either number may be negative; only the word "drawn" takes the other route.
        const std::vector<std::string> parts = split(value, ',');
        return parts.size() == 2 && parseInt(parts[0], entry.originX) && parseInt(parts[1], entry.originY);
    }
    if (key == "archive") {
        entry.archive = value;
        // An empty name is refused because an empty archive field already stands for the default
        // one.
        return !value.empty();
    }
    // Switches take no value, so "tile=1" falls through to the final false and is reported.
    if (key == "tile" && value.empty()) {
        entry.bTileable = true;
        return true;
    }
    if (key == "startup" && value.empty()) {
        entry.bStartup = true;
        return true;
    }
    return false;
}

bool applyInterval(ManifestEntry& entry, const std::string& value)
{
    char* end = nullptr;
    entry.minInterval = std::strtod(value.c_str(), &end);
    // The end pointer must reach the terminator, so "0.25s" is refused. Empty text would pass that
    // test too, with 0 as its value, hence the separate check. The comparison also turns away NaN.
    return !value.empty() && *end == 0 && entry.minInterval >= 0.0;
}

// The order of the checks decides what each kind accepts: a group only interval, a stream only
// loop or once, a sound loop, max or interval.
bool applySoundToken(ManifestEntry& entry, const std::string& key, const std::string& value)
{
    if (entry.kind == ManifestEntry::Kind::Group)
        return key == "interval" && applyInterval(entry, value);
    if (key == "loop" && value.empty()) {
        entry.bLoop = true;
        return true;
    }
    // "once" stores nothing, as bLoop already starts out false.
    if (entry.kind == ManifestEntry::Kind::Stream)
        return key == "once" && value.empty();
    if (key == "max")
        return parseInt(value, entry.maxPlaybacks) && entry.maxPlaybacks > 0;
    if (key == "interval")
        return applyInterval(entry, value);
    return false;
}

// Returns the reason for a failure, or an empty string on success. The entry may be half filled
// after a failure and must then be discarded.
std::string parseLine(const std::string& raw, int lineNumber, ManifestEntry& entry)
{
    // The first # ends the data even inside a token; what follows, less its leading spaces,
    // becomes the note.
    const size_t hash = raw.find('#');
    const std::string body = raw.substr(0, hash);
    if (hash != std::string::npos) {
        const size_t start = raw.find_first_not_of(' ', hash + 1);
        entry.note = start == std::string::npos ? "" : raw.substr(start);
    }
    std::istringstream tokens(body);
    std::string kind;
    tokens >> kind >> entry.name >> entry.file;
    if (kind == "texture")
        entry.kind = ManifestEntry::Kind::Texture;
    else if (kind == "sound")
        entry.kind = ManifestEntry::Kind::Sound;
    else if (kind == "stream")
        entry.kind = ManifestEntry::Kind::Stream;
    else if (kind == "group")
        entry.kind = ManifestEntry::Kind::Group;
    else
        return "unknown kind '" + kind + "'";
    // The file is read after the name, so a missing name leaves it empty too and one test covers
    // both.
    if (entry.file.empty())
        return "a name and a file are required";
    entry.line = lineNumber;
    std::string token;
    while (tokens >> token) {
        // Only the first = splits, so a value may contain more of them. Without one, substr takes
        // the whole token as the key and the value is empty.
        const size_t equals = token.find('=');
        const std::string key = token.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
        const bool ok = entry.kind == ManifestEntry::Kind::Texture ? applyTextureToken(entry, key, value)
                                                                   : applySoundToken(entry, key, value);
        if (!ok)
            return "bad layout token '" + token + "'";
    }
    // These checks wait until the tokens are used up, since tokens may come in different orders.
    // With frames=4, anchors 0 to 3 pass and 4 fails; -1 passes because it is below the count.
    if (entry.kind == ManifestEntry::Kind::Texture) {
        if (entry.sizes.empty())
            return "a texture needs size= or sizes=";
        for (const ManifestEntry::Anchor& anchor : entry.anchors) {
            if (anchor.frame >= entry.frames)
                return "anchor of a frame the texture does not have";
        }
    }
    return {};
}

}  // namespace

// The pointer leads into the entries vector, so it is good only until that vector changes or the
// manifest goes away. A name not found gives null.
const ManifestEntry* Manifest::find(const std::string& name) const
{
    for (const ManifestEntry& entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// Keeps manifest order. The pointers have the same lifetime as those from find.
std::vector<const ManifestEntry*> Manifest::textures() const
{
    std::vector<const ManifestEntry*> list;
    for (const ManifestEntry& entry : entries) {
        if (entry.kind == ManifestEntry::Kind::Texture)
            list.push_back(&entry);
    }
    return list;
}

std::optional<Manifest> parseManifest(const std::string& text, std::string& error)
{
    Manifest manifest;
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        // Counted before the skip below, so that reported numbers match the lines of the text,
        // blank ones included.
        ++lineNumber;
        const size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#')
            continue;
        ManifestEntry entry;
        std::string problem = parseLine(raw.substr(first), lineNumber, entry);
        // A name must be unique across kinds: a sound cannot reuse a texture's name. It is
        // recorded only once its line has parsed.
        if (problem.empty() && !names.insert(entry.name).second)
            problem = "the name '" + entry.name + "' is listed twice";
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        manifest.entries.push_back(std::move(entry));
    }
    return manifest;
}

// An unreadable path gives nullopt and a message, whereas an empty file gives a manifest with no
// entries.
std::optional<Manifest> loadManifest(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream content;
    content << file.rdbuf();
    return parseManifest(content.str(), error);
}
