/*
 * Renders the manifest's textures and hands them to archive sinks. For each wanted entry,
 * layoutSheet places the frames on one sheet, the drawing registered under the entry's name paints
 * each frame into its region, and the cairo surface becomes a straight-alpha image. Worker threads
 * do this rendering into separate result slots; once they have joined, the calling thread adds the
 * image and its preload description to the sink of the entry's archive. The file name's ending
 * decides both the encoding and whether the picture has alpha.
 */
#include "Forge.h"

#include "Art.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Serves both as the width that grid sheets without a set column count aim for and as the width
// that tileable pictures are repeated to.
constexpr int SHEET_WIDTH = 256;
constexpr int JPEG_QUALITY = 92;

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The match is case-sensitive; a file with another ending is written as TGA with alpha.
bool isJpeg(const ManifestEntry& entry)
{
    return endsWith(entry.file, ".jpg");
}

// Cairo keeps premultiplied alpha; images keep straight alpha.
PixelImage toImage(cairo_surface_t* surface, bool bOpaque)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    PixelImage image(width, height);
    image.bHasAlpha = !bOpaque;
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so the row is found before the cast to 32-bit pixels, which
        // hold alpha in their top byte.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            // Taking alpha as 255 leaves the premultiplied colours as they are, so an opaque
            // picture shows its drawing over black.
            const uint32_t a = bOpaque ? 255 : p >> 24;
            uint32_t out = 0;
            // A fully transparent pixel stays 0, which also keeps the division below from dividing
            // by zero.
            if (a > 0) {
                const auto channel = [&](int shift) {
                    const uint32_t c = (p >> shift) & 0xFF;
                    // Divides the alpha back out, rounded to nearest: a channel of 64 at alpha 128
                    // gives (64 * 255 + 64) / 128 = 128.
                    return std::min<uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
            }
            image.pixel(x, y) = out;
        }
    }
    return image;
}

}  // namespace

// Gives the sheet's size and one skin per frame. A grid uses the first size for its frames and
// fills row by row; otherwise the sizes are stacked in one column as wide as the widest.
// forgeTexture looks skins up by frame number, so a stacked entry needs a size for each frame.
SkinDescription layoutSheet(const ManifestEntry& entry)
{
    SkinDescription description;
    if (entry.isGrid()) {
        const ManifestEntry::FrameSize size = entry.sizes[0];
        // Ten frames 64 wide get 256 / 64 = 4 columns and, rounded up, 3 rows. A frame wider than
        // 256 still gets one column. The clamp needs at least one frame.
        const int columns = entry.columns > 0 ? entry.columns
                                              : std::clamp(SHEET_WIDTH / size.width, 1, entry.frames);
        const int rows = (entry.frames + columns - 1) / columns;
        // With more columns than frames the sheet is only as wide as the frames: 8 columns and 3
        // frames make 3 cells.
        description.imageWidth = std::min(columns, entry.frames) * size.width;
        description.imageHeight = rows * size.height;
        for (int i = 0; i < entry.frames; ++i)
            description.skins.push_back({(i % columns) * size.width, (i / columns) * size.height, size.width,
                                         size.height, entry.originX, entry.originY});
    } else {
        int top = 0;
        for (const ManifestEntry::FrameSize& size : entry.sizes) {
            description.skins.push_back({0, top, size.width, size.height, entry.originX, entry.originY});
            description.imageWidth = std::max(description.imageWidth, size.width);
            top += size.height;
        }
        description.imageHeight = top;
    }
    return description;
}

// The device texture of a picture is a whole number of 256 texels wide, so
// a picture that repeats along itself (a beam, a ring strip) fills that
// width with copies of itself: texture coordinates that wrap then repeat
// the picture, not the blank beside it.
PixelImage repeatAcross(const PixelImage& image)
{
    // Only a width that divides 256 repeats without a seam, so 64 gives four copies while 100
    // returns the picture unchanged.
    if (image.width <= 0 || SHEET_WIDTH % image.width != 0)
        return image;
    PixelImage wide(SHEET_WIDTH, image.height);
    wide.bHasAlpha = image.bHasAlpha;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < SHEET_WIDTH; ++x)
            wide.pixel(x, y) = image.pixel(x % image.width, y);
    return wide;
}

// Gives nothing when no drawing has the entry's name. The result keeps a pointer to the entry,
// which must outlive it.
std::optional<ForgedTexture> forgeTexture(const ManifestEntry& entry)
{
    const ArtTable& table = artTable();
    const auto art = table.find(entry.name);
    if (art == table.end())
        return std::nullopt;
    ForgedTexture texture;
    texture.entry = &entry;
    texture.description = layoutSheet(entry);
    const bool bOpaque = isJpeg(entry);
    texture.description.bHasAlpha = !bOpaque;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.description.imageWidth,
                                                          texture.description.imageHeight);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < entry.frames; ++i) {
        SkinRegion& skin = texture.description.skins[size_t(i)];
        const Frame frame{i, entry.frames, double(skin.width), double(skin.height), &entry};
        cairo_save(cr);
        // The clip is set in sheet coordinates, before the translation, and keeps a drawing from
        // spilling into neighbouring frames. The drawing then has its origin at the frame's
        // centre: a 64 wide frame at left 64 is drawn around x 96. Restoring undoes both for the
        // next frame.
        cairo_rectangle(cr, skin.left, skin.top, skin.width, skin.height);
        cairo_clip(cr);
        cairo_translate(cr, skin.left + skin.width / 2.0, skin.top + skin.height / 2.0);
        art->second.draw(cr, frame);
        cairo_restore(cr);
        if (entry.bDrawnOrigins && art->second.origin) {
            const auto [x, y] = art->second.origin(frame);
            skin.originAdjustX = x;
            skin.originAdjustY = y;
        }
    }
    cairo_destroy(cr);
    texture.image = toImage(surface, bOpaque);
    cairo_surface_destroy(surface);
    if (entry.bTileable) {
        texture.image = repeatAcross(texture.image);
        // The description has to match the widened image; the skins stay on the first copy.
        texture.description.imageWidth = texture.image.width;
    }
    return texture;
}

void addTextureEntries(const ForgedTexture& texture, ArchiveSink& sink)
{
    const ManifestEntry& entry = *texture.entry;
    sink.add(entry.file, isJpeg(entry) ? texture.image.encodeJPG(JPEG_QUALITY) : texture.image.encodeTGA());
    sink.add(entry.file + ".preload", texture.description.encodePreload());
}

// An empty list of names selects every texture. Entries without a drawing are gathered into one
// error, yet the others still reach their sinks, so a false result does not mean that nothing was
// added.
bool forgeTextures(const Manifest& manifest, const std::vector<std::string>& only, const SinkChooser& sinks,
                   std::vector<ForgedTexture>* keep, std::string& error)
{
    std::vector<const ManifestEntry*> wanted;
    for (const ManifestEntry* entry : manifest.textures()) {
        if (only.empty() || std::find(only.begin(), only.end(), entry->name) != only.end())
            wanted.push_back(entry);
    }
    // Sized before the threads start, so each worker writes to its own slots and the vector never
    // moves under them.
    std::vector<std::optional<ForgedTexture>> results(wanted.size());
    std::atomic<size_t> next{0};
    const auto worker = [&] {
        // The atomic counter hands each index to one worker, and a worker that finishes early
        // simply takes the next.
        for (size_t i = next++; i < wanted.size(); i = next++)
            results[i] = forgeTexture(*wanted[i]);
    };
    artTable();  // built once before the workers share it
    std::vector<std::thread> threads;
    // The thread count may be reported as 0 when unknown, hence the lower bound of 1.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    for (std::thread& thread : threads)
        thread.join();

    std::string missing;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!results[i]) {
            missing += (missing.empty() ? "" : ", ") + wanted[i]->name;
            continue;
        }
        // Must come before the move below, which empties the result. Kept textures still point to
        // their manifest entries.
        addTextureEntries(*results[i], sinks(wanted[i]->archive));
        if (keep)
            keep->push_back(std::move(*results[i]));
    }
    if (!missing.empty()) {
        error = "no drawing for: " + missing;
        return false;
    }
    return true;
}
