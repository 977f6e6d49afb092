// The data forge: draws the game's textures from the manifest, renders the
// bitmap fonts and stages the archive entries; writes the fixed settings.

#include "ContactSheet.h"
#include "FontForge.h"
#include "Forge.h"
#include "GlContactSheet.h"
#include "Paint.h"
#include "StaticSettings.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

// What the command line asked for. An empty string means the option was not given, and both
// parseOptions and main choose the task by that.
struct Options {
    std::string manifest;
    std::string out;
    std::string contactSheet;
    std::string stamp;
    std::vector<std::string> only;
    bool bFonts = false;
    std::string staticSettings;
    std::string glContactSheet;
    std::string programFolder;
};

// Returns false for an unknown argument, an option lacking its value, or a set of options that
// does not fit the chosen task; main then prints the usage.
bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        // An option in last place has no value, matches none of the branches that need one and
        // ends in the final return false. The value itself is not examined, so a following option
        // name would be taken as the value.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--manifest") && hasValue)
            options.manifest = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && hasValue)
            options.out = argv[++i];
        else if (!std::strcmp(argv[i], "--contact-sheet") && hasValue)
            options.contactSheet = argv[++i];
        else if (!std::strcmp(argv[i], "--stamp") && hasValue)
            options.stamp = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && hasValue)
            options.only.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--fonts"))
            options.bFonts = true;
        else if (!std::strcmp(argv[i], "--static-settings") && hasValue)
            options.staticSettings = argv[++i];
        else if (!std::strcmp(argv[i], "--gl-contact-sheet") && hasValue)
            options.glContactSheet = argv[++i];
        else if (!std::strcmp(argv[i], "--program-folder") && hasValue)
            options.programFolder = argv[++i];
        else
            return false;
    }
    // One task a run.
    if (!options.staticSettings.empty())
        return options.manifest.empty() && options.out.empty() && !options.bFonts;
    // These checks run in the same order as the dispatch in main, so the rules applied are those
    // of the task that will run. A new task needs its place in both.
    if (options.bFonts)
        return options.manifest.empty() && !options.out.empty();
    if (!options.glContactSheet.empty())
        return !options.manifest.empty() && !options.programFolder.empty() && options.out.empty();
    return !options.manifest.empty() && !options.out.empty();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Called as the last step of a successful run, so a failed run leaves an earlier stamp untouched.
// Without --stamp it does nothing.
void writeStamp(const Options& options, const std::string& text)
{
    if (!options.stamp.empty())
        std::ofstream(options.stamp) << text << "\n";
}

// The staging folder of each archive, named like the archive file.
class StagingFolders {
public:
    explicit StagingFolders(std::string out) : out(std::move(out)) {}

    // The returned function refers to this object, which must therefore outlive it and stay in
    // place.
    SinkChooser chooser()
    {
        return [this](const std::string& archive) -> ArchiveSink& {
            // Indexing the map adds an empty pointer for an archive seen for the first time, which
            // the next step fills. Later requests for that archive get the same sink, and the
            // reference stays valid because the map owns the sink on the heap.
            std::unique_ptr<StagingFolderSink>& sink = sinks[archive];
            if (!sink)
                sink = std::make_unique<StagingFolderSink>(out + "/" + archiveName(archive));
            return *sink;
        };
    }

    // Reports the first archive whose entries could not all be written.
    bool ok() const
    {
        // Ask only after the forging is done, because the sinks are created as archives are
        // requested. With no archive requested the result is true.
        for (const auto& [archive, sink] : sinks) {
            if (!sink->ok()) {
                std::fprintf(stderr, "forge: could not write the entries of %s\n", archiveName(archive).c_str());
                return false;
            }
        }
        return true;
    }

private:
    static std::string archiveName(const std::string& archive)
    {
        // An empty name stands for the main archive: "" gives Kestrov.dat and "x" gives
        // Kestrov.dat.x.
        return "Kestrov.dat" + (archive.empty() ? "" : "." + archive);
    }

    std::string out;
    std::map<std::string, std::unique_ptr<StagingFolderSink>> sinks;
};

int forgeFontArchives(const Options& options)
{
    const auto start = std::chrono::steady_clock::now();
    StagingFolders folders(options.out);
    std::string error;
    if (!forgeFonts(folders.chooser(), error)) {
        std::fprintf(stderr, "forge: %s\n", error.c_str());
        return 1;
    }
    // Forging can succeed while entries failed to reach the disk, so the folders are asked
    // separately before success is printed or stamped.
    if (!folders.ok())
        return 1;
    releaseDrawingCaches();
    std::printf("forge: fonts for %zu code pages in %.2f s\n", FONT_CODE_PAGES.size(), secondsSince(start));
    writeStamp(options, "fonts");
    return 0;
}

int forgeStaticSettings(const Options& options)
{
    if (!writeStaticSettings(options.staticSettings, shippedStaticSettings())) {
        std::fprintf(stderr, "forge: could not write %s\n", options.staticSettings.c_str());
        return 1;
    }
    return 0;
}

// Every texture and font page of the built data, drawn by the game's device.
int drawBuiltData(const Options& options)
{
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(options.manifest, error);
    std::vector<std::string> pages;
    // A manifest that fails to load leaves pages empty, just as failed drawing does, so the one
    // check below reports both with the text in error. It comes after the caches are released,
    // which thus happens on either path.
    if (manifest)
        pages = drawGlContactSheet(*manifest, options.programFolder, options.glContactSheet, error);
    releaseDrawingCaches();
    if (pages.empty()) {
        std::fprintf(stderr, "forge: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& page : pages)
        std::printf("forge: contact sheet %s\n", page.c_str());
    return 0;
}

// Draws the textures into the staging folders, then an optional contact sheet, and writes the
// stamp last. Each failure returns 1 at once, so the steps after it do not run.
int forgeArt(const Options& options)
{
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(options.manifest, error);
    if (!manifest) {
        std::fprintf(stderr, "forge: %s: %s\n", options.manifest.c_str(), error.c_str());
        return 1;
    }
    StagingFolders folders(options.out);
    std::vector<ForgedTexture> textures;
    // The finished textures are collected as well as staged, because the count and the contact
    // sheet are made from them. The names given with --only are passed along; without that option
    // the list is empty.
    if (!forgeTextures(*manifest, options.only, folders.chooser(), &textures, error)) {
        std::fprintf(stderr, "forge: %s\n", error.c_str());
        return 1;
    }
    if (!folders.ok())
        return 1;
    // Kept apart because the list is cleared before the stamp, which records this number, is
    // written.
    const size_t count = textures.size();
    std::printf("forge: %zu textures in %.2f s\n", count, secondsSince(start));

    // The sheet comes after the staging check, so a failure here returns 1 without a stamp
    // although the texture entries are already written.
    if (!options.contactSheet.empty()) {
        const std::vector<std::string> pages = writeContactSheet(textures, options.contactSheet);
        if (pages.empty()) {
            std::fprintf(stderr, "forge: could not write %s\n", options.contactSheet.c_str());
            return 1;
        }
        for (const std::string& page : pages)
            std::printf("forge: contact sheet %s\n", page.c_str());
    }
    textures.clear();
    releaseDrawingCaches();
    writeStamp(options, "textures " + std::to_string(count));
    return 0;
}

}  // namespace

// Runs exactly one task and returns its result: 0 on success, 1 when the task fails, 2 for a
// command line that parseOptions rejects.
int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: forge --manifest FILE --out FOLDER [--contact-sheet PNG] [--stamp FILE] "
                             "[--only NAME]...\n"
                             "       forge --fonts --out FOLDER [--stamp FILE]\n"
                             "       forge --static-settings FILE\n"
                             "       forge --gl-contact-sheet PNG --manifest FILE --program-folder FOLDER\n");
        return 2;
    }
    // The order decides when several tasks are named: a settings file comes before fonts, and
    // those before the sheet of built data. Drawing textures is what remains.
    if (!options.staticSettings.empty())
        return forgeStaticSettings(options);
    if (options.bFonts)
        return forgeFontArchives(options);
    if (!options.glContactSheet.empty())
        return drawBuiltData(options);
    return forgeArt(options);
}
