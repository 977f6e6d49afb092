#pragma once

#include <span>
#include <string_view>

// A keypad anchor that the loader sets on a frame of a texture; frame -1
// stands for every frame.
struct FrameAnchor {
    int frame;
    int keypad;
};

// One resource that the game finds by name: what the loader registers it
// under, where it comes from and how it is set up. The table is generated
// from the data forge's manifest, in the manifest's order.
struct ResourceEntry {
    enum class Kind { Texture, Sound, Stream, SoundGroup };

    Kind kind;
    std::u16string_view name;
    // For a sound group, the base name of its members.
    std::u16string_view file;
    int textureFlags;
    // Drawn seamless: the code tiles, wraps or scrolls it, so it keeps a
    // device texture of its own instead of sharing an atlas page.
    bool bTile;
    // The companion archive (the data archive's name, a dot and this) that
    // holds the file; empty for the data archive.
    std::u16string_view archive;
    int frames;
    std::span<const FrameAnchor> anchors;
    // Registered by the game's start-up before the loader runs.
    bool bStartup;
    int maxPlaybacks;
    bool bLoop;
    // Seconds; for a group, copied into each member.
    double minInterval;
};

std::span<const ResourceEntry> resourceTable();
