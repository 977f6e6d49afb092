#pragma once

#include <optional>
#include <string>
#include <vector>

// One resource of the forge's manifest (tools/forge/manifest.txt, whose head
// documents the format).
struct ManifestEntry {
    enum class Kind { Texture, Sound, Stream, Group };

    struct FrameSize {
        int width = 0;
        int height = 0;
    };

    struct Anchor {
        int frame = -1;  // -1: every frame
        int keypad = 5;
    };

    Kind kind = Kind::Texture;
    std::string name;
    // For a group, the base name of its members.
    std::string file;
    std::string note;
    int line = 0;

    // Textures.
    int frames = 1;
    std::vector<FrameSize> sizes;  // one entry: every frame that size, in a grid
    int columns = 0;               // 0: as many as fit in 256 pixels
    int flags = 0;
    std::vector<Anchor> anchors;
    bool bTileable = false;
    bool bDrawnOrigins = false;
    int originX = 0;
    int originY = 0;
    std::string archive;  // empty: the data archive
    // Registered by the game's start-up, before the loader.
    bool bStartup = false;

    // Sounds, streams and groups.
    int maxPlaybacks = 2;
    bool bLoop = false;
    double minInterval = 0.0;

    bool isGrid() const { return sizes.size() == 1; }
    FrameSize frameSize(int frame) const { return isGrid() ? sizes[0] : sizes[size_t(frame)]; }
};

struct Manifest {
    std::vector<ManifestEntry> entries;

    const ManifestEntry* find(const std::string& name) const;
    std::vector<const ManifestEntry*> textures() const;
};

// Parses the manifest text. A malformed line fails the whole parse with the
// line number and the reason in `error`.
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);
std::optional<Manifest> loadManifest(const std::string& path, std::string& error);
