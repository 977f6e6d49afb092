// Writes the game's resource table (C++) from the forge's manifest:
//   kestrov_restable <manifest.txt> <ResourceTable.cpp>
#include "Manifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The manifest holds ASCII names and paths only.
std::string literal(const std::string& text)
{
    std::string quoted = "u\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

const char* kindName(ManifestEntry::Kind kind)
{
    switch (kind) {
    case ManifestEntry::Kind::Texture:
        return "Texture";
    case ManifestEntry::Kind::Sound:
        return "Sound";
    case ManifestEntry::Kind::Stream:
        return "Stream";
    case ManifestEntry::Kind::Group:
        return "SoundGroup";
    }
    return "";
}

std::string anchorsName(size_t index)
{
    return "ANCHORS_" + std::to_string(index);
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string writeTable(const Manifest& manifest)
{
    std::ostringstream out;
    out << "// Generated from the forge's manifest by kestrov_restable. Do not edit.\n"
           "#include \"game/app/ResourceTable.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& entry = manifest.entries[i];
        if (entry.anchors.empty())
            continue;
        out << "constexpr FrameAnchor " << anchorsName(i) << "[] = {";
        for (const ManifestEntry::Anchor& anchor : entry.anchors)
            out << "{" << anchor.frame << ", " << anchor.keypad << "}, ";
        out << "};\n";
    }
    out << "\nconstexpr ResourceEntry TABLE[] = {\n";
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& entry = manifest.entries[i];
        out << "    {ResourceEntry::Kind::" << kindName(entry.kind) << ", " << literal(entry.name) << ", "
            << literal(entry.file) << ", " << entry.flags << ", " << (entry.bTileable ? "true" : "false") << ", "
            << literal(entry.archive) << ", " << entry.frames
            << ", " << (entry.anchors.empty() ? std::string("{}") : anchorsName(i)) << ", "
            << (entry.bStartup ? "true" : "false") << ", " << entry.maxPlaybacks << ", "
            << (entry.bLoop ? "true" : "false") << ", " << number(entry.minInterval) << "},\n";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const ResourceEntry> resourceTable()\n{\n    return TABLE;\n}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestrov_restable <manifest.txt> <ResourceTable.cpp>\n");
        return 2;
    }
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(argv[1], error);
    if (!manifest) {
        std::fprintf(stderr, "kestrov_restable: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << writeTable(*manifest);
    file.close();
    if (!file) {
        std::fprintf(stderr, "kestrov_restable: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
