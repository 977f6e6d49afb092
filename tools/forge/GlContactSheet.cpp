/*
 * Reads the built pictures back out of the archives, draws them page by page with the OpenGL
 * device and saves each page as a PNG. ArchiveReader loads and decodes, collectPictures gathers
 * the pictures in sheet order, layoutContactSheet decides their places, and SheetPainter and
 * LabelFont draw through one shared device. The window has to exist before the device, and the
 * device before the painter and the labels. A page is cleared, drawn, read back and written before
 * the next one begins. Failures ahead of the first page return an empty list, while a failed write
 * returns the pages finished so far.
 */
#include "GlContactSheet.h"

#include "ContactSheet.h"
#include "FontForge.h"

#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "engine/media/opengl/GlRenderDevice.h"
#include "platform/GlWindow.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

namespace {

struct Picture {
    std::string name;
    PixelImage image;
    SkinDescription description;
};

constexpr int LABEL_CODE_PAGE = 1252;
constexpr const char* LABEL_FONT = "fontSmall";
constexpr uint32_t OPAQUE = 0xFF000000u;
// Alpha 0x1F is 31 of 255, so outlines are white at about 12 percent and the picture stays visible
// under them.
constexpr uint32_t FRAME_EDGE = 0x1FFFFFFFu;

// mount has to succeed before picture is called, because picture finds its files through the
// archives registered there.
class ArchiveReader {
public:
    bool mount(const std::string& programFolder, std::string& error)
    {
        std::vector<std::string> names = {"Kestrov.dat", "Kestrov.dat.language.v2"};
        // A code page of 1252 in the list adds the name "Kestrov.dat.1252".
        for (const int codePage : FONT_CODE_PAGES)
            names.push_back("Kestrov.dat." + std::to_string(codePage));
        // All the archives are required. The first missing one ends the loop with its path in
        // error, and those before it stay mounted.
        for (const std::string& name : names) {
            const std::u16string path = utf8ToWide(programFolder + "/" + name);
            if (!fileExists(path)) {
                error = "cannot read " + programFolder + "/" + name;
                return false;
            }
            files.useWad(path);
        }
        return true;
    }

    // Nothing when the archives hold no such picture or it does not decode.
    std::optional<Picture> picture(const std::string& name, const std::string& file)
    {
        MemoryBuffer image, preload;
        // The image and its description belong together, so lacking either one counts as having no
        // picture. The existence check comes first because collectPictures also asks for font
        // pages that may not exist.
        if (!files.fileExists(utf8ToWide(file)) || !files.readAll(utf8ToWide(file), image) ||
            !files.readAll(utf8ToWide(file + ".preload"), preload))
            return std::nullopt;
        Picture picture{name, {}, {}};
        std::u16string error;
        const std::span<const uint8_t> bytes(image.data(), image.size());
        // The suffix alone picks the decoder, and the comparison is case-sensitive: whatever does
        // not end in ".jpg" is read as TGA.
        const bool decoded = file.ends_with(".jpg") ? picture.image.loadJPG(bytes, 0, error)
                                                    : picture.image.loadTGA(bytes, 0, error);
        std::optional<SkinDescription> description =
            SkinDescription::decodePreload(std::span<const uint8_t>(preload.data(), preload.size()));
        if (!decoded || !description)
            return std::nullopt;
        picture.description = std::move(*description);
        return picture;
    }

private:
    FileManager files;
};

// Every texture of the manifest, then the fonts' pages by code page.
bool collectPictures(const Manifest& manifest, ArchiveReader& archives, std::vector<Picture>& pictures,
                     std::string& error)
{
    // A manifest texture that does not load ends the whole run, unlike a font page, whose absence
    // just ends its font.
    for (const ManifestEntry* entry : manifest.textures()) {
        std::optional<Picture> picture = archives.picture(entry->name, entry->file);
        if (!picture) {
            error = "cannot load " + entry->file;
            return false;
        }
        pictures.push_back(std::move(*picture));
    }
    for (const int codePage : FONT_CODE_PAGES) {
        for (const BitmapFontSpec& font : bitmapFonts()) {
            // The number of pages is not known here, so pages are tried from 1 until one does not
            // load. A font without pages adds nothing, and pages after a gap in the numbering
            // would not be seen.
            for (int page = 1;; ++page) {
                const std::string name = std::string(font.name) + " " + std::to_string(codePage) + "-" +
                                         std::to_string(page);
                std::optional<Picture> picture = archives.picture(name, fontPageFile(codePage, font, page));
                if (!picture)
                    break;
                pictures.push_back(std::move(*picture));
            }
        }
    }
    return true;
}

// Draws through the device with one unit a pixel, the origin at the top left
// and y down.
class SheetPainter {
public:
    SheetPainter(RenderDevice& device, int width, int height) : device(device)
    {
        // Maps pixels to clip space, with the translation in the matrix's fourth row. For a width
        // of 1000, x = 0 gives -1, x = 500 gives 0 and x = 1000 gives 1. The negative y scale puts
        // row 0 at the top.
        Matrix projection = Matrix::identity();
        projection.m[0][0] = 2.0f / float(width);
        projection.m[1][1] = -2.0f / float(height);
        projection.m[3][0] = -1;
        projection.m[3][1] = 1;
        device.setTransform(TransformKind::Projection, projection);
        device.setStageOps(StageOp::Modulate, StageOp::Modulate);
        device.setAlphaBlend(true);
        checker = upload(checkerImage());
    }

    // Uses the device reference, so the device has to outlive the painter.
    ~SheetPainter() { device.destroyTexture(checker); }

    // The caller owns the returned texture and has to destroy it through the device.
    TextureHandle upload(const PixelImage& image)
    {
        const TextureHandle texture = device.createTexture(image.width, image.height);
        device.updateTexture(texture, 0, 0, image.width, image.height, image.pixels.data());
        return texture;
    }

    // A region of a texture (texels) onto a rectangle of the sheet.
    void quad(TextureHandle texture, double x, double y, double w, double h, float u0, float v0, float u1, float v1,
              uint32_t argb)
    {
        device.setTexture(texture);
        device.setTextureFactor(argb);
        // The device puts pixel centres on whole coordinates: edges lie half a
        // pixel before them.
        const float x0 = float(x) - 0.5f, y0 = float(y) - 0.5f, x1 = x0 + float(w), y1 = y0 + float(h);
        // Strip order: top left, top right, bottom left, bottom right. The vertices are white,
        // which leaves tinting to the texture factor. With x = 10 and w = 4 the edges lie at 9.5
        // and 13.5, covering exactly the pixels 10 to 13.
        const RenderVertex v[4] = {{x0, y0, 0, 0xFFFFFFFF, u0, v0}, {x1, y0, 0, 0xFFFFFFFF, u1, v0},
                                   {x0, y1, 0, 0xFFFFFFFF, u0, v1}, {x1, y1, 0, 0xFFFFFFFF, u1, v1}};
        device.draw(Primitive::TriangleStrip, v, 4);
    }

    void checkerboard(double x, double y, double w, double h)
    {
        // Unfiltered, so the squares keep hard edges. The setting stays in force afterwards, so a
        // caller has to choose its own filter before drawing the picture.
        device.setLinearFilter(false);
        // The checker texture is two squares wide and is repeated by coordinates above 1. If a
        // square were 8 pixels, the period would be 16 and a picture 40 wide would get u from 0 to
        // 2.5.
        const float period = 2.0f * CONTACT_SHEET_CHECKER;
        quad(checker, x, y, w, h, 0, 0, float(w) / period, float(h) / period, 0xFFFFFFFF);
    }

    void outline(const SkinRegion& skin, double x, double y, double scale)
    {
        device.setTexture(0);
        device.setTextureFactor(FRAME_EDGE);
        // Lines through the centres of the region's outermost pixels.
        const float left = float(x + skin.left * scale), top = float(y + skin.top * scale);
        // The far edges move back by one pixel: a region 10 wide at x = 0 and scale 1 gets its
        // lines at 0 and 9, its first and last columns.
        const float right = float(x + (skin.left + skin.width) * scale) - 1;
        const float bottom = float(y + (skin.top + skin.height) * scale) - 1;
        // A line list takes its vertices in pairs, so each corner appears twice to give four
        // separate edges.
        const RenderVertex v[8] = {{left, top}, {right, top},    {right, top},   {right, bottom},
                                   {right, bottom}, {left, bottom}, {left, bottom}, {left, top}};
        device.draw(Primitive::LineList, v, 8);
    }

private:
    static PixelImage checkerImage()
    {
        // Two by two squares are the smallest tile that repeats without a seam. The top left and
        // bottom right squares are dark, the other two light.
        const int side = 2 * CONTACT_SHEET_CHECKER;
        PixelImage image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.pixel(x, y) = OPAQUE | ((x / CONTACT_SHEET_CHECKER + y / CONTACT_SHEET_CHECKER) % 2
                                                  ? CONTACT_SHEET_CHECKER_LIGHT
                                                  : CONTACT_SHEET_CHECKER_DARK);
        return image;
    }

    RenderDevice& device;
    TextureHandle checker = 0;
};

// Names written with the game's small font: one cell a character, the
// characters of the Western code page, which start at position 0.
class LabelFont {
public:
    // Keeps references to the painter and the page, so both have to outlive this object.
    LabelFont(SheetPainter& painter, const Picture& page, int glyphSpacing)
        : painter(painter), page(page), glyphSpacing(glyphSpacing)
    {
        texture = painter.upload(page.image);
    }

    void write(const std::string& text, double x, double y)
    {
        // Unsigned, so that bytes above 127 index the cells from 128 to 255 and do not turn
        // negative. A byte with no cell is left out and takes no room.
        for (const unsigned char c : text) {
            if (c >= page.description.skins.size())
                continue;
            const SkinRegion& cell = page.description.skins[c];
            const float w = float(page.image.width), h = float(page.image.height);
            if (c != ' ')
                painter.quad(texture, x, y, cell.width, cell.height, cell.left / w, cell.top / h,
                             (cell.left + cell.width) / w, (cell.top + cell.height) / h,
                             OPAQUE | CONTACT_SHEET_LABEL_COLOUR);
            // The pen moves by the cell's width plus the spacing: with a spacing of 1, a cell 7
            // wide moves it by 8 and a space by 3 + 1 = 4.
            x += (c == ' ' ? SPACE_WIDTH : cell.width) + glyphSpacing;
        }
    }

    TextureHandle handle() const { return texture; }

private:
    // The loader's space width for the small font.
    static constexpr int SPACE_WIDTH = 3;

    SheetPainter& painter;
    const Picture& page;
    int glyphSpacing;
    TextureHandle texture = 0;
};

// Writes the first `height` rows of `pixels`, which has to hold at least width * height values,
// row after row from the top.
bool writePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it does not work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are copied one at a time because cairo's stride is in bytes and may be larger than
        // four times the width.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x)
            row[x] = pixels[size_t(y) * size_t(width) + size_t(x)] | OPAQUE;
    }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

std::vector<std::string> drawGlContactSheet(const Manifest& manifest, const std::string& programFolder,
                                            const std::string& pngPath, std::string& error)
{
    ArchiveReader archives;
    std::vector<Picture> pictures;
    if (!archives.mount(programFolder, error) || !collectPictures(manifest, archives, pictures, error))
        return {};
    const BitmapFontSpec* labelFont = findBitmapFont(LABEL_FONT);
    // An unknown font and an unreadable page both end as nullopt, so past the check below
    // labelFont is known not to be null.
    const std::optional<Picture> labelPage =
        labelFont ? archives.picture("labels", fontPageFile(LABEL_CODE_PAGE, *labelFont, 1)) : std::nullopt;
    if (!labelPage) {
        error = "no small font to write the names with";
        return {};
    }

    // Sizes keep the order of pictures, because the layout refers back to a picture by its index.
    std::vector<SheetSize> sizes;
    for (const Picture& picture : pictures)
        sizes.push_back({picture.image.width, picture.image.height});
    const SheetLayout layout = layoutContactSheet(sizes);
    const int width = CONTACT_SHEET_WIDTH;
    const int height = CONTACT_SHEET_PAGE_HEIGHT;
    // The device, painter and labels are declared after the window, so they are destroyed before
    // it: the painter can still free its checker texture.
    std::unique_ptr<platform::GlWindow> window = platform::GlWindow::create("contact sheet", width, height, true, error);
    if (!window)
        return {};
    GlRenderDevice device(width, height);
    SheetPainter painter(device, width, height);
    LabelFont labels(painter, *labelPage, labelFont->glyphSpacing);

    std::vector<std::string> written;
    // One full-page buffer serves all pages, as each page is written out before the next is read
    // back.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (size_t page = 0; page < layout.pages.size(); ++page) {
        device.clear(OPAQUE | CONTACT_SHEET_BACKGROUND);
        for (const SheetPlace& place : layout.pages[page]) {
            const Picture& picture = pictures[place.picture];
            labels.write(picture.name, place.x, place.y);
            const double top = place.y + CONTACT_SHEET_LABEL;
            const double w = picture.image.width * place.scale, h = picture.image.height * place.scale;
            painter.checkerboard(place.x, top, w, h);
            // This has to follow checkerboard, which turns filtering off. Pictures at their own
            // size stay unfiltered and keep exact texels.
            device.setLinearFilter(place.scale != 1.0);
            // Each picture is uploaded just for its own quad and destroyed at once, so the sheet's
            // pictures do not pile up in texture memory.
            const TextureHandle texture = painter.upload(picture.image);
            painter.quad(texture, place.x, top, w, h, 0, 0, 1, 1, 0xFFFFFFFF);
            device.destroyTexture(texture);
            for (const SkinRegion& skin : picture.description.skins)
                painter.outline(skin, place.x, top, place.scale);
        }
        device.readBackBuffer(pixels.data(), width, height);
        const std::string path = contactSheetPagePath(pngPath, page);
        // The whole page is read back, but just the used rows are saved: a page filled to 300
        // gives an image 300 high. The minimum keeps writePng within the buffer.
        if (!writePng(pixels, width, std::min(layout.heights[page], height), path)) {
            error = "cannot write " + path;
            return written;
        }
        written.push_back(path);
    }
    device.destroyTexture(labels.handle());
    return written;
}
