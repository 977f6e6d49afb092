// The data forge: draws the game's textures from the manifest and stages the
// archive entries beside the program.

#include "ContactSheet.h"
#include "Forge.h"
#include "Paint.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace {

struct Options {
    std::string manifest;
    std::string out;
    std::string contactSheet;
    std::string stamp;
    std::vector<std::string> only;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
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
        else
            return false;
    }
    return !options.manifest.empty() && !options.out.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: forge --manifest FILE --out FOLDER [--contact-sheet PNG] [--stamp FILE] "
                             "[--only NAME]...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<Manifest> manifest = loadManifest(options.manifest, error);
    if (!manifest) {
        std::fprintf(stderr, "forge: %s: %s\n", options.manifest.c_str(), error.c_str());
        return 1;
    }

    // One staging folder per archive, named like the archive file.
    std::map<std::string, std::unique_ptr<StagingFolderSink>> sinks;
    const SinkChooser chooser = [&](const std::string& archive) -> ArchiveSink& {
        std::unique_ptr<StagingFolderSink>& sink = sinks[archive];
        if (!sink)
            sink = std::make_unique<StagingFolderSink>(options.out + "/Kestrov.dat" +
                                                       (archive.empty() ? "" : "." + archive));
        return *sink;
    };
    std::vector<ForgedTexture> textures;
    if (!forgeTextures(*manifest, options.only, chooser, &textures, error)) {
        std::fprintf(stderr, "forge: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [archive, sink] : sinks) {
        if (!sink->ok()) {
            std::fprintf(stderr, "forge: could not write the entries of Kestrov.dat%s%s\n",
                         archive.empty() ? "" : ".", archive.c_str());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("forge: %zu textures in %.2f s\n", textures.size(), seconds);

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
    if (!options.stamp.empty())
        std::ofstream(options.stamp) << "textures " << textures.size() << "\n";
    return 0;
}
