#pragma once

#include "ArchiveSink.h"
#include "engine/media/SkinDescription.h"
#include "Manifest.h"

#include "engine/media/PixelImage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A texture as the forge draws it: the image and its skin description.
struct ForgedTexture {
    const ManifestEntry* entry = nullptr;
    PixelImage image;
    SkinDescription description;
};

// The frame regions of a texture's sheet and the sheet's size.
SkinDescription layoutSheet(const ManifestEntry& entry);

// Draws one texture; nothing when the forge has no drawer for it.
std::optional<ForgedTexture> forgeTexture(const ManifestEntry& entry);

// The archive entries of a texture: the image file (TGA, or JPEG for ".jpg")
// and its ".preload" skin description.
void addTextureEntries(const ForgedTexture& texture, ArchiveSink& sink);

// Picks the sink of an archive by its name suffix (empty: the data archive).
using SinkChooser = std::function<ArchiveSink&(const std::string& archive)>;

// Draws the textures of the manifest (all of them, or those named in `only`)
// on several threads and adds their entries in manifest order. Fails with
// the names that have no drawer.
bool forgeTextures(const Manifest& manifest, const std::vector<std::string>& only, const SinkChooser& sinks,
                   std::vector<ForgedTexture>* keep, std::string& error);
